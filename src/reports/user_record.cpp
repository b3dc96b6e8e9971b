#include "reports/user_record.h"

#include <span>

#include "reports/fields.h"

namespace quillmark {

namespace {

namespace uf = user_field;

// The codes are the ASCII values of letters: 90 is Z, 75 is K, 71 is G. Case counts, so a stored
// 122, the small z, is not found and shows "None", as 0 does.
constexpr CodeWord kProtocols[] = {{90, "Zmodem"},  {89, "Ymodem"},   {88, "Xmodem"}, {75, "Xmodem-1K"},
                                   {72, "HS-Link"}, {71, "Ymodem-G"}, {65, "ASCII"}};
// No fallback text is given for this table, so a stored 3 shows as the number 3.
constexpr CodeWord kExpertise[] = {{0, "Novice"}, {1, "Expert"}, {2, "Super Expert"}};
// Here 0 is a listed choice with its own word, not a missing value.
constexpr CodeWord kEditors[] = {{0, "None"}, {1, "Line Editor"}, {2, "Full Screen Editor"}};
// One entry is enough: 0 is available, and 1, -1 or another value takes the fallback
// "Unavailable".
constexpr CodeWord kChatStatus[] = {{0, "Available"}};
constexpr CodeWord kArchives[] = {{0, "ZIP"}, {1, "LHA"}, {2, "ARJ"}, {3, "ARC"}, {4, "PAK"}};

// Passing the place whole keeps the offset and width of one field together.
constexpr FieldRule Text(FieldPlace p) { return field::Text(p.offset, p.width); }
constexpr FieldRule Raw(FieldPlace p) { return field::Raw(p.offset, p.width); }
// The width picks the number size: FilesUploaded {165, 4} is read as 32 bits at 165, SecurityLevel
// {133, 2} as 16 bits at 133. Widths other than 4 count as 16 bits, so give it only places of 2 or
// 4 bytes.
constexpr FieldRule Number(FieldPlace p) {
  return p.width == 4 ? field::Number32(p.offset) : field::Number16(p.offset);
}
constexpr FieldRule YesIfOne(FieldPlace p) { return field::YesIfOne(p.offset); }
// Unlisted codes show their short number text; with `otherwise`, that text instead.
constexpr FieldRule Code(FieldPlace p, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  // The place's width is not passed on, because the rule reads 16 bits; the places used with it
  // are all 2 bytes wide.
  return field::Code16(p.offset, codes, otherwise);
}

// The day's download counters are shown only when the last call was on today's day of the
// month (its date is the first part of the last call's time); their values, the stored
// counts, are named for the day they count.
constexpr FieldRule CountIfLastCallToday(FieldPlace p) {
  // The width is passed because the two counters differ: 2 bytes for files, 4 for bytes. The last
  // call's time starts at byte 109 as MM-DD-YY, which puts its day of the month in bytes 112 and
  // 113.
  return field::SameDayCount(p.offset, p.width, uf::LastCallTime.offset);
}

}  // namespace

constexpr std::array<LineLayout, kUserLineCount> kUserFieldLayouts = {{
    {"UserName", "Name.................... : ", Text(uf::UserName)},
    {"Alias", "Alias................... : ", Text(uf::Alias)},
    {"Password", "Password................ : ", field::Password()},
    {"CityState", "City, State............. : ", Text(uf::CityState)},
    {"PhoneNumber", "Telephone Number........ : ", Text(uf::PhoneNumber)},
    {"BirthDate", "Birth Date.............. : ", field::PastDate(Text(uf::BirthDate))},
    {"SecurityLevel", "Security Level.......... :", Number(uf::SecurityLevel)},
    {"LockedOut", "Locked Out.............. : ", YesIfOne(uf::LockedOut)},
    {"DeleteOnPack", "Delete During Next Pack. : ", YesIfOne(uf::DeleteOnPack)},
    {"FirstCallDate", "Date of First Call...... : ", field::PastDate(Raw(uf::FirstCallDate))},
    {"LastCallTime", "Time of Last Call....... : ", field::PastDateTime(Raw(uf::LastCallTime))},
    {"LastFileCheckDate", "Date of Last File Check. : ", field::PastDate(Raw(uf::LastFileCheckDate))},
    {"MinutesLeftToday", "Minutes Left Today...... :", Number(uf::MinutesLeftToday)},
    {"TotalCalls", "Total Calls............. :", Number(uf::TotalCalls)},
    {"CallsToday", "Calls Today............. :", Number(uf::CallsToday)},
    {"ExpertModeCode", "Expert Mode............. : ", Code(uf::ExpertModeCode, kExpertise)},
    {"ProtocolLetter", "Default Protocol........ : ",
     field::LetterCode(uf::ProtocolLetter.offset, kProtocols, "None")},
    {"ChatUnavailable", "MultiNode Chat Status... : ",
     field::UnlistedFlag(uf::ChatUnavailable.offset, kChatStatus, "Unavailable")},
    {"EditorCode", "Default Editor.......... : ", Code(uf::EditorCode, kEditors)},
    {"SkipWaitingMsgCheck", "Check for Waiting Msgs.. : ", field::OppositeFlag(uf::SkipWaitingMsgCheck.offset)},
    {"SubscriptionExpires", "Subscription Expires.... : ",
     field::DateAhead(field::TextOr(uf::SubscriptionExpires.offset, uf::SubscriptionExpires.width, "None"))},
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
    {"FilesDownloadedOnLastCallDay", "Number of Files DL Today :", CountIfLastCallToday(uf::FilesDownloadedToday)},
    {"BytesDownloadedOnLastCallDay", "Number of Bytes DL Today :", CountIfLastCallToday(uf::BytesDownloadedToday)},
}};

// The declared count is the table's: a row too many does not compile, and one too few
// would leave an empty line at the end.
static_assert(kUserFieldLayouts.back().field_name.size() > 0, "every line of the Users layout is a row of its table");

}  // namespace quillmark
