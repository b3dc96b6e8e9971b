#include "reports/user_record.h"

#include <span>

#include "reports/fields.h"

namespace quillmark {

namespace {

namespace uf = user_field;

constexpr CodeWord kProtocols[] = {{90, "Zmodem"},  {89, "Ymodem"},   {88, "Xmodem"}, {75, "Xmodem-1K"},
                                   {72, "HS-Link"}, {71, "Ymodem-G"}, {65, "ASCII"}};
constexpr CodeWord kExpertise[] = {{0, "Novice"}, {1, "Expert"}, {2, "Super Expert"}};
constexpr CodeWord kEditors[] = {{0, "None"}, {1, "Line Editor"}, {2, "Full Screen Editor"}};
constexpr CodeWord kChatStatus[] = {{0, "Available"}};
constexpr CodeWord kArchives[] = {{0, "ZIP"}, {1, "LHA"}, {2, "ARJ"}, {3, "ARC"}, {4, "PAK"}};

constexpr FieldRule Text(FieldPlace p) { return field::Text(p.offset, p.width); }
constexpr FieldRule Raw(FieldPlace p) { return field::Raw(p.offset, p.width); }
constexpr FieldRule Number(FieldPlace p) {
  return p.width == 4 ? field::Number32(p.offset) : field::Number16(p.offset);
}
constexpr FieldRule YesIfOne(FieldPlace p) { return field::YesIfOne(p.offset); }
// Unlisted codes show their short number text; with `otherwise`, that text instead.
constexpr FieldRule Code(FieldPlace p, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return field::Code16(p.offset, codes, otherwise);
}

// A text that needs more than its field's rule: the rule still says where the field lies.
using SpecialText = std::string (*)(const FieldRule& rule, const UserRecord& record, std::string_view today);

// The subscription date, or "None" when the user has none.
std::string DateOrNone(const FieldRule& rule, const UserRecord& record, std::string_view) {
  std::string date = FixedText(record.bytes, rule.offset, rule.width);
  return date.empty() ? "None" : date;
}

// Only the day of the month is compared: characters 4 and 5 of both dates.
bool LastCallWasToday(const UserRecord& record, std::string_view today) {
  const std::string_view last_call = std::string_view(record.bytes).substr(uf::LastCallTime.offset, 5);
  return last_call.size() == 5 && today.size() >= 5 && last_call.substr(3, 2) == today.substr(3, 2);
}

// The day's download counters count only when the last call was on today's day.
std::string CountIfLastCallToday(const FieldRule& rule, const UserRecord& record, std::string_view today) {
  if (!LastCallWasToday(record, today)) return ShortNumberText(0);
  const bool is_long = rule.kind == FieldRule::Kind::kInt32Number;
  const long long value = is_long ? Int32At(record.bytes, rule.offset) : Int16At(record.bytes, rule.offset);
  return ShortNumberText(value);
}

struct UserLineLayout {
  std::string_view field_name;
  std::string_view label;
  FieldRule rule;
  SpecialText special = nullptr;  // used in place of the rule's own decoding when set
  bool name_is_the_opposite = false;  // as in LineLayout
};

constexpr UserLineLayout kUserLines[kUserLineCount] = {
    {"UserName", "Name.................... : ", Text(uf::UserName)},
    {"Alias", "Alias................... : ", Text(uf::Alias)},
    {"Password", "Password................ : ", field::Password()},
    {"CityState", "City, State............. : ", Text(uf::CityState)},
    {"PhoneNumber", "Telephone Number........ : ", Text(uf::PhoneNumber)},
    {"BirthDate", "Birth Date.............. : ", Text(uf::BirthDate)},
    {"SecurityLevel", "Security Level.......... :", Number(uf::SecurityLevel)},
    {"LockedOut", "Locked Out.............. : ", YesIfOne(uf::LockedOut)},
    {"DeleteOnPack", "Delete During Next Pack. : ", YesIfOne(uf::DeleteOnPack)},
    {"FirstCallDate", "Date of First Call...... : ", Raw(uf::FirstCallDate)},
    {"LastCallTime", "Time of Last Call....... : ", Raw(uf::LastCallTime)},
    {"LastFileCheckDate", "Date of Last File Check. : ", Raw(uf::LastFileCheckDate)},
    {"MinutesLeftToday", "Minutes Left Today...... :", Number(uf::MinutesLeftToday)},
    {"TotalCalls", "Total Calls............. :", Number(uf::TotalCalls)},
    {"CallsToday", "Calls Today............. :", Number(uf::CallsToday)},
    {"ExpertModeCode", "Expert Mode............. : ", Code(uf::ExpertModeCode, kExpertise)},
    {"ProtocolLetter", "Default Protocol........ : ", Code(uf::ProtocolLetter, kProtocols, "None")},
    {"ChatUnavailable", "MultiNode Chat Status... : ", Code(uf::ChatUnavailable, kChatStatus, "Unavailable")},
    {"EditorCode", "Default Editor.......... : ", Code(uf::EditorCode, kEditors)},
    {"SkipWaitingMsgCheck", "Check for Waiting Msgs.. : ", field::YesIfZero(uf::SkipWaitingMsgCheck.offset), nullptr,
     true},
    {"SubscriptionExpires", "Subscription Expires.... : ", Text(uf::SubscriptionExpires), DateOrNone},
    {"FilesUploaded", "Files Uploaded.......... :", Number(uf::FilesUploaded)},
    {"FilesDownloaded", "Files Downloaded........ :", Number(uf::FilesDownloaded)},
    {"KBytesUploaded", "K Bytes Uploaded........ :", Number(uf::KBytesUploaded)},
    {"KBytesDownloaded", "K Bytes Downloaded...... :", Number(uf::KBytesDownloaded)},
    {"MessagesPosted", "Messages Posted......... :", Number(uf::MessagesPosted)},
    {"QwkWelcome", "Welcome Display in QWK.. : ", YesIfOne(uf::QwkWelcome)},
    {"QwkGoodbye", "Goodbye Display in QWK.. : ", YesIfOne(uf::QwkGoodbye)},
    {"QwkBulletins", "Bulletins in QWK........ : ", YesIfOne(uf::QwkBulletins)},
    {"QwkNewFiles", "New Files in QWK........ : ", YesIfOne(uf::QwkNewFiles)},
    {"QwkNewsletter", "Newsletter in QWK....... : ", YesIfOne(uf::QwkNewsletter)},
    {"QwkNetworkNode", "QWK Mail Network Node... : ", YesIfOne(uf::QwkNetworkNode)},
    {"QwkArchiveCode", "Archive Used For QWK.... : ", Code(uf::QwkArchiveCode, kArchives)},
    {"FilesDownloadedToday", "Number of Files DL Today :", Number(uf::FilesDownloadedToday), CountIfLastCallToday},
    {"BytesDownloadedToday", "Number of Bytes DL Today :", Number(uf::BytesDownloadedToday), CountIfLastCallToday},
};

// The same lines as plain record-layout lines, for the report frame and the exports.
constexpr std::array<LineLayout, kUserLineCount> UserFields() {
  std::array<LineLayout, kUserLineCount> fields{};
  for (std::size_t i = 0; i < kUserLineCount; ++i) {
    fields[i] = {kUserLines[i].field_name, kUserLines[i].label, kUserLines[i].rule, kUserLines[i].name_is_the_opposite};
  }
  return fields;
}

}  // namespace

constexpr std::array<LineLayout, kUserLineCount> kUserFieldLayouts = UserFields();

std::string_view UserLineLabel(std::size_t index) { return kUserLines[index].label; }
std::string_view UserLineFieldName(std::size_t index) { return kUserLines[index].field_name; }

UserDisplay DecodeUser(const UserRecord& record, std::string_view today) {
  UserDisplay display;
  for (std::size_t i = 0; i < kUserLineCount; ++i) {
    const UserLineLayout& line = kUserLines[i];
    try {
      display.texts[i] = line.special ? line.special(line.rule, record, today) : DecodeField(line.rule, record.bytes);
    } catch (const DamagedRecord&) {
      throw DamagedRecord(line.field_name);
    }
  }
  return display;
}

}  // namespace quillmark
