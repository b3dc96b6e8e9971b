// The user record: how each field becomes its display text, and how the file is read.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string_view>
#include <tuple>

#include "base/runtime_fault.h"
#include "host/record_file.h"
#include "reports/fields.h"
#include "reports/user_record.h"
#include "table_case.h"
#include "user_file_fixture.h"

namespace quillmark {

// Found by GoogleTest's printer beside the place's own type.
void PrintTo(const FieldPlace& place, std::ostream* out) {
  *out << place.width << " bytes at " << place.offset;
}

namespace {

using namespace std::string_literals;
using testing::BlankUserRecord;
using testing::SetField;
using testing::TempDir;
using testing::UserFileIn;
using testing::WriteFile;
namespace uf = user_field;

// The two-digit year of a stored date never has to match this four-digit one: the cases below
// compare the day alone, the 05 in the middle.
constexpr std::string_view kToday = "12-05-1994";

// The user file below a home directory, opened as the Users report opens it.
RecordFile OpenUserFile(const std::filesystem::path& home) {
  // The home directory goes in twice, once as the front of the path text and once as a separate
  // argument. The record length sets how the file is divided, so record numbers and the count both
  // depend on it.
  return RecordFile::Open(home.string() + std::string(kUserFilePath), home, kUserRecordLength);
}

// The display text of the line that shows `field`, decoded as the Users report decodes a
// record.
std::string UserText(const std::string& record, std::string_view field, std::string_view today = kToday) {
  // The whole record is decoded even though one line is wanted, so a fault in any other field
  // would end the lookup too. The callers therefore start from a blank record, where the zeros
  // give every text field its NUL.
  const std::vector<ReportLine> lines = DecodeLines(kUserFieldLayouts, record, today);
  // A line carries no field name that is used here, so it is found by position: entry i of the
  // layouts must belong to line i of the result.
  for (std::size_t i = 0; i < kUserFieldLayouts.size(); ++i) {
    if (kUserFieldLayouts[i].field_name == field) return lines[i].value;
  }
  // ADD_FAILURE records the failure but does not leave the function. The empty text after it only
  // satisfies the return type, and a case that expects an empty text still fails.
  ADD_FAILURE() << "no line shows " << field;
  return {};
}

TEST(DecodeUser, EachFieldRule) {
  const auto set = [](FieldPlace place, auto value) {
    return [=](std::string& record) { SetField(record, place, value); };
  };
  const auto both = [](std::function<void(std::string&)> a, std::function<void(std::string&)> b) {
    return [=](std::string& record) {
      a(record);
      b(record);
    };
  };
  const auto day_counters = both(set(uf::FilesDownloadedToday, 7LL), set(uf::BytesDownloadedToday, 123456LL));
  // How the blank record is filled and the field looked at; its text.
  using Fill = std::function<void(std::string&)>;
  const testing::Case<std::tuple<Fill, std::string_view>, std::string> cases[] = {
      {{set(uf::UserName, "Ann Archer\0junk"s), "UserName"}, "Ann Archer", "name before its NUL"},
      {{set(uf::Alias, "Quill"s), "Alias"}, "Quill", "alias"},
      {{set(uf::CityState, "Kent\x1b[2J"s), "CityState"}, "Kent\x1b[2J", "city with an escape byte, as stored"},
      {{set(uf::Password, "secret"s), "Password"}, "********", "password masked"},
      {{[](std::string&) {}, "Password"}, "********", "empty password masked"},
      {{set(uf::Password, std::string(16, 'P')), "Password"}, "********", "password without a NUL is not looked at"},
      {{set(uf::SecurityLevel, 110LL), "SecurityLevel"}, " 110 ", "security level"},
      {{set(uf::TotalCalls, "\xFF\xFF"s), "TotalCalls"}, "-1 ", "int16 FF FF"},
      {{set(uf::FilesUploaded, "\x40\x42\x0F\x00"s), "FilesUploaded"}, " 1000000 ", "int32 40 42 0F 00"},
      {{set(uf::MessagesPosted, -25LL), "MessagesPosted"}, "-25 ", "int32 negative"},
      {{set(uf::LockedOut, 1LL), "LockedOut"}, "Yes", "locked out 1"},
      {{set(uf::LockedOut, 2LL), "LockedOut"}, "No", "locked out 2"},
      {{set(uf::QwkNetworkNode, 1LL), "QwkNetworkNode"}, "Yes", "QWK network node 1"},
      {{set(uf::QwkWelcome, -1LL), "QwkWelcome"}, "No", "QWK welcome -1"},
      {{set(uf::SkipWaitingMsgCheck, 0LL), "SkipWaitingMsgCheck"}, "Yes", "waiting messages checked at 0"},
      {{set(uf::SkipWaitingMsgCheck, 1LL), "SkipWaitingMsgCheck"}, "No", "waiting messages skipped at 1"},
      {{set(uf::ChatUnavailable, 0LL), "ChatUnavailable"}, "Available", "chat 0"},
      {{set(uf::ChatUnavailable, 1LL), "ChatUnavailable"}, "Unavailable", "chat 1"},
      {{set(uf::ChatUnavailable, -1LL), "ChatUnavailable"}, "Unavailable", "chat -1"},
      {{set(uf::ProtocolLetter, 90LL), "ProtocolLetter"}, "Zmodem", "protocol 90"},
      {{set(uf::ProtocolLetter, 75LL), "ProtocolLetter"}, "Xmodem-1K", "protocol 75"},
      {{set(uf::ProtocolLetter, 65LL), "ProtocolLetter"}, "ASCII", "protocol 65"},
      {{set(uf::ProtocolLetter, 122LL), "ProtocolLetter"}, "None", "protocol 122, lower-case z"},
      {{set(uf::ProtocolLetter, 0LL), "ProtocolLetter"}, "None", "protocol 0"},
      {{set(uf::ProtocolLetter, 0x015ALL), "ProtocolLetter"}, "None", "protocol Z in the low byte only"},
      {{set(uf::ExpertModeCode, 0LL), "ExpertModeCode"}, "Novice", "expert 0"},
      {{set(uf::ExpertModeCode, 2LL), "ExpertModeCode"}, "Super Expert", "expert 2"},
      {{set(uf::ExpertModeCode, 3LL), "ExpertModeCode"}, " 3", "expert 3"},
      {{set(uf::ExpertModeCode, -1LL), "ExpertModeCode"}, "-1", "expert -1"},
      {{set(uf::EditorCode, 0LL), "EditorCode"}, "None", "editor 0"},
      {{set(uf::EditorCode, 1LL), "EditorCode"}, "Line Editor", "editor 1"},
      {{set(uf::EditorCode, 2LL), "EditorCode"}, "Full Screen Editor", "editor 2"},
      {{set(uf::EditorCode, 3LL), "EditorCode"}, " 3", "editor 3"},
      {{set(uf::EditorCode, -1LL), "EditorCode"}, "-1", "editor -1"},
      {{set(uf::QwkArchiveCode, 0LL), "QwkArchiveCode"}, "ZIP", "archive 0"},
      {{set(uf::QwkArchiveCode, 4LL), "QwkArchiveCode"}, "PAK", "archive 4"},
      {{set(uf::QwkArchiveCode, 5LL), "QwkArchiveCode"}, " 5", "archive 5"},
      {{set(uf::QwkArchiveCode, -1LL), "QwkArchiveCode"}, "-1", "archive -1"},
      {{[](std::string&) {}, "SubscriptionExpires"}, "None", "no subscription"},
      {{set(uf::SubscriptionExpires, "12-31-95"s), "SubscriptionExpires"}, "12-31-95", "subscription date"},
      {{set(uf::FirstCallDate, "11-05-94"s), "FirstCallDate"},
       "11-05-94\0"s,
       "first call: eight characters and the NUL"},
      {{set(uf::LastFileCheckDate, "1-2\0WXYZ\x01"s), "LastFileCheckDate"},
       "1-2\0WXYZ\x01"s,
       "file check: bytes after the NUL kept"},
      {{set(uf::LastCallTime, "11-05-94 10:30"s), "LastCallTime"}, "11-05-94 10:30\0"s, "last call: all 15 bytes"},
      {{both(set(uf::LastCallTime, "12-05-94 10:30"s), day_counters), "FilesDownloadedOnLastCallDay"},
       " 7",
       "files today, last call on today's day"},
      {{both(set(uf::LastCallTime, "12-05-94 10:30"s), day_counters), "BytesDownloadedOnLastCallDay"},
       " 123456",
       "bytes today, last call on today's day"},
      {{both(set(uf::LastCallTime, "11-05-93"s), day_counters), "BytesDownloadedOnLastCallDay"},
       " 123456",
       "only the day counts, not month or year"},
      {{both(set(uf::LastCallTime, "12-04-94 10:30"s), day_counters), "FilesDownloadedOnLastCallDay"},
       " 0",
       "files today, another day"},
      {{both(set(uf::LastCallTime, "12-04-94 10:30"s), day_counters), "BytesDownloadedOnLastCallDay"},
       " 0",
       "bytes today, another day"},
      {{day_counters, "BytesDownloadedOnLastCallDay"}, " 0", "bytes today, last call of NUL bytes"},
      {{both(set(uf::LastCallTime, "01-05-95"s), set(uf::FilesDownloadedToday, -1LL)), "FilesDownloadedOnLastCallDay"},
       "-1",
       "files today, negative on the same day"},
      {{both(set(uf::LastCallTime, "12-04-94"s), set(uf::MinutesLeftToday, 45LL)), "MinutesLeftToday"},
       " 45 ",
       "minutes left today shown as stored on another day"},
      {{both(set(uf::LastCallTime, "12-04-94"s), set(uf::CallsToday, 3LL)), "CallsToday"},
       " 3 ",
       "calls today shown as stored on another day"},
  };
  // The same on another day than the usual one.
  const testing::Case<std::tuple<Fill, std::string_view>, std::string> on_another_day[] = {
      {{both(set(uf::LastCallTime, "12-04-94"s), day_counters), "FilesDownloadedOnLastCallDay"},
       " 7",
       "today's day comes from the date given"},
  };
  const auto check = [](std::string_view today) {
    return [today](const Fill& fill, std::string_view field, const std::string& expected) {
      std::string bytes = BlankUserRecord();
      fill(bytes);
      EXPECT_EQ(UserText(bytes, field, today), expected);
    };
  };
  testing::ForEachNamedCase(cases, check(kToday));
  testing::ForEachNamedCase(on_another_day, check("12-04-1994"));
}

// The known record has to be decoded first: text left over from it would then show up in the lines
// of the unknown one. Code 300 also needs both bytes of its field, as the low byte alone would
// read 44.
TEST(DecodeUser, UnlistedCodesNeverShowAnEarlierUsersText) {
  std::string known = BlankUserRecord();
  SetField(known, uf::ExpertModeCode, 1LL);
  SetField(known, uf::EditorCode, 2LL);
  std::string unknown = BlankUserRecord();
  SetField(unknown, uf::ExpertModeCode, 7LL);
  SetField(unknown, uf::EditorCode, 300LL);
  EXPECT_EQ(UserText(known, "ExpertModeCode"), "Expert");
  EXPECT_EQ(UserText(unknown, "ExpertModeCode"), " 7");
  EXPECT_EQ(UserText(unknown, "EditorCode"), " 300");
}

TEST(DecodeUser, TextFieldWithoutItsNulIsAFaultNamingTheField) {
  // The text field; the fault's reason.
  const testing::Case<FieldPlace, std::string> cases[] = {
      {uf::UserName, "its User Name has no end (no NUL byte)"},
      {uf::CityState, "its City State has no end (no NUL byte)"},
      {uf::PhoneNumber, "its Phone Number has no end (no NUL byte)"},
      {uf::BirthDate, "its Birth Date has no end (no NUL byte)"},
      {uf::SubscriptionExpires, "its Subscription Expires has no end (no NUL byte)"},
      {uf::Alias, "its Alias has no end (no NUL byte)"},
  };
  // Only the field under test is filled, so the fault can come from no other. A different kind of
  // exception is not caught here and fails the test as well.
  testing::ForEachCase(cases, [](const FieldPlace& place, const std::string& reason) {
    std::string bytes = BlankUserRecord();
    // As many letters as the field is wide overwrite every zero in it, the last one included.
    SetField(bytes, place, std::string(place.width, 'A'));
    try {
      DecodeLines(kUserFieldLayouts, bytes, kToday);
      ADD_FAILURE() << "no fault";
    } catch (const DamagedRecord& fault) {
      EXPECT_EQ(fault.Reason(), reason);
    }
    // One byte shorter leaves its NUL: the whole width less one is a valid text.
    bytes = BlankUserRecord();
    // The record has to be blank again first: SetField writes only the bytes it is given, so the
    // shorter text would leave the last A of the full one in place of the NUL.
    SetField(bytes, place, std::string(place.width - 1, 'A'));
    EXPECT_NO_THROW(DecodeLines(kUserFieldLayouts, bytes, kToday));
  });
}

TEST(UserFile, CountTakenOnceAndEachRecordReadWhenAsked) {
  TempDir home;
  std::string first = BlankUserRecord();
  SetField(first, uf::UserName, "First"s);
  // 600 bytes: two records, the last 88 bytes ignored.
  WriteFile(UserFileIn(home.Path()), first + BlankUserRecord() + std::string(88, 'x'));
  const RecordFile file = OpenUserFile(home.Path());
  // The record length is 256: two records make 512 bytes, and the remaining 88 are too few for a
  // third.
  EXPECT_EQ(file.RecordCount(), 2u);

  // The BBS rewrites the file meanwhile: the count stays, record 2 shows what it holds now.
  std::string changed = BlankUserRecord();
  SetField(changed, uf::UserName, "Changed"s);
  // WriteFile truncates and refills the existing file instead of putting a new one in its place.
  // It now holds four whole records, so a count taken again would give 4.
  WriteFile(UserFileIn(home.Path()), first + changed + first + first);
  EXPECT_EQ(file.RecordCount(), 2u);
  // Record numbers start at 1, so 2 is the changed record. Its old content was blank, and a copy
  // kept from the opening would show an empty name.
  EXPECT_EQ(UserText(file.ReadRecord(2), "UserName"), "Changed");
  EXPECT_EQ(file.ReadRecord(1).size(), kUserRecordLength);
}

TEST(UserFile, MissingFileCreatedEmptyMissingDirectoryIsAFault) {
  TempDir home;
  // The directory is in lower case while the program asks for MWORK, so opening succeeds only if
  // the search ignores case.
  std::filesystem::create_directories(home / "mwork");
  // Found case-insensitively, and created under the name as written.
  const RecordFile file = OpenUserFile(home.Path());
  EXPECT_EQ(file.RecordCount(), 0u);
  // The existing directory keeps its lower-case name; only the new file takes the upper-case
  // spelling.
  EXPECT_TRUE(std::filesystem::exists(home / "mwork" / "USERS.DAT"));
  EXPECT_EQ(std::filesystem::file_size(home / "mwork" / "USERS.DAT"), 0u);

  TempDir bare;
  // Opening may create the file but not the directory above it, and the failed attempt must leave
  // nothing behind.
  EXPECT_THROW(OpenUserFile(bare.Path()), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(bare / "MWORK"));
}

}  // namespace
}  // namespace quillmark
