// The columns of an export, their types, and each record's values for them, read from
// records built by hand; the names the batch commands take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "batch/export_fields.h"
#include "batch/iso_dates.h"
#include "batch/report_names.h"
#include "reports/report_list.h"
#include "test_support.h"
#include "reports/user_record.h"

namespace quillmark {
namespace {

// Plants bytes at a field's offset in a zeroed record and takes that record through the steps of
// an export, comparing the typed values that come out. ExportColumnsOf lists a report's columns,
// ChooseColumns narrows that list in place, and ExportRecordValues turns a record, or a row of
// texts, into one value for each column. Stored numbers are formed here low byte first, and Said
// turns a result into a text that names its kind, so a number never passes for the same digits as
// text. The later tests check the columns of every listed report and the look-up of reports by
// name.
std::string Word(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }

// A user record with `bytes` at `offset`, zeros elsewhere.
std::string UserWith(std::size_t offset, const std::string& bytes) {
  std::string record(kUserRecordLength, '\0');
  // The same number of bytes goes out as comes in, so the record keeps its length and the fields
  // behind keep their offsets. A text shorter than its field is followed by the zeros already
  // there, which end it.
  record.replace(offset, bytes.size(), bytes);
  return record;
}

// A value as a text that outlives the record it came from: "text Expert", "number 5",
// "flag true", "null".
std::string Said(const ExportValue& value) {
  switch (value.kind) {
    case ExportValue::Kind::kText: return "text " + std::string(value.text);
    case ExportValue::Kind::kNumber: return "number " + std::to_string(value.number);
    case ExportValue::Kind::kFlag: return value.flag ? "flag true" : "flag false";
    case ExportValue::Kind::kNull: break;
  }
  return "null";
}

// The value the users export gives column `name` of `record`.
std::string UserValue(const std::string& name, const std::string& record, DateForm dates = DateForm::kIso,
                      std::string_view today = "12-25-2026") {
  // The date form is needed twice: here it sets the type of the date columns, and below it sets
  // how ExportRecordValues writes them. The two must agree.
  std::vector<ExportColumn> columns = ExportColumnsOf(kUsersReport, dates);
  const std::vector<std::string> names = {name};
  // ChooseColumns returns the name it does not know, or nothing when it knows them all, so false
  // is success. This is EXPECT and not ASSERT because ASSERT can only be used in a function that
  // returns void.
  EXPECT_FALSE(ChooseColumns(columns, names)) << name;
  ExportRecordValues values(columns, dates);
  const auto row = values.Of({.record = record, .at = {1, 1}, .today = today});
  // A row without values reads "no value" and not "null", so it can't pass for a field that is
  // null.
  return row.empty() ? "no value" : Said(row[0]);
}

// A code column stays text even for a number without a word: mode 1 gives "Expert", mode 7 gives
// "7". The protocol is stored as a character in a 16-bit number: 'z' has no word and stays "z",
// 500 is too large for one byte and gives its digits, and 0 is null. For the flags here any
// nonzero number counts, so 4 is true for ChatUnavailable.
TEST(ExportValues, EveryCodedFieldKeepsOneTypeAndHidesNoStoredValue) {
  namespace uf = user_field;
  // The field, its offset and the number stored there; its value.
  const testing::Case<std::tuple<std::string, std::size_t, int>, ExportValue> cases[] = {
      {{"ExpertModeCode", uf::ExpertModeCode.offset, 1}, ExportValue::Text("Expert")},
      {{"ExpertModeCode", uf::ExpertModeCode.offset, 7}, ExportValue::Text("7")},
      {{"EditorCode", uf::EditorCode.offset, 9}, ExportValue::Text("9")},
      {{"QwkArchiveCode", uf::QwkArchiveCode.offset, -1}, ExportValue::Text("-1")},
      {{"ProtocolLetter", uf::ProtocolLetter.offset, 'Z'}, ExportValue::Text("Zmodem")},
      {{"ProtocolLetter", uf::ProtocolLetter.offset, 'z'}, ExportValue::Text("z"), "shown as \"None\""},
      {{"ProtocolLetter", uf::ProtocolLetter.offset, 0}, ExportValue()},
      {{"ProtocolLetter", uf::ProtocolLetter.offset, 500}, ExportValue::Text("500")},
      {{"ChatUnavailable", uf::ChatUnavailable.offset, 0}, ExportValue::Flag(false)},
      {{"ChatUnavailable", uf::ChatUnavailable.offset, 4}, ExportValue::Flag(true)},
      {{"SkipWaitingMsgCheck", uf::SkipWaitingMsgCheck.offset, 1}, ExportValue::Flag(true)},
      {{"LockedOut", uf::LockedOut.offset, 1}, ExportValue::Flag(true)},
      {{"SecurityLevel", uf::SecurityLevel.offset, -5}, ExportValue::Number(-5)},
  };
  testing::ForEachCase(cases, [](const std::string& field, std::size_t offset, int stored, const ExportValue& value) {
    EXPECT_EQ(UserValue(field, UserWith(offset, Word(stored))), Said(value));
  });
}

TEST(ExportValues, DatesAreIsoWithTheCenturyTheyCanLieIn) {
  namespace uf = user_field;
  // The field, its offset and the text stored there; the ISO form (nullptr: null).
  const testing::Case<std::tuple<std::string, std::size_t, std::string>, const char*> cases[] = {
      {{"BirthDate", uf::BirthDate.offset, "09-02-58"}, "1958-09-02"},
      {{"BirthDate", uf::BirthDate.offset, "07-01-75"}, "1975-07-01"},
      {{"BirthDate", uf::BirthDate.offset, "01-15-05"}, "2005-01-15"},
      {{"BirthDate", uf::BirthDate.offset, "12-26-26"}, "1926-12-26", "tomorrow's in 2026"},
      {{"BirthDate", uf::BirthDate.offset, "12-25-26"}, "2026-12-25", "today"},
      {{"FirstCallDate", uf::FirstCallDate.offset, std::string("01-02-93\0", 9)}, "1993-01-02"},
      {{"LastCallTime", uf::LastCallTime.offset, "06-28-96 07:42"}, "1996-06-28T07:42:00"},
      {{"LastCallTime", uf::LastCallTime.offset, "06-28-96 24:00"}, nullptr},
      {{"LastCallTime", uf::LastCallTime.offset, "06-28-96"}, nullptr},
      {{"SubscriptionExpires", uf::SubscriptionExpires.offset, "12-31-45"}, "2045-12-31", "ahead"},
      {{"SubscriptionExpires", uf::SubscriptionExpires.offset, "12-31-47"}, "1947-12-31", "over 20 years"},
      {{"SubscriptionExpires", uf::SubscriptionExpires.offset, ""}, nullptr, "shown \"None\""},
      {{"BirthDate", uf::BirthDate.offset, "02-30-61"}, nullptr},
      {{"BirthDate", uf::BirthDate.offset, "13-01-61"}, nullptr},
      {{"BirthDate", uf::BirthDate.offset, "02-29-00"}, "2000-02-29"},
      {{"BirthDate", uf::BirthDate.offset, "02-29-01"}, nullptr},
      {{"BirthDate", uf::BirthDate.offset, "9/2/58"}, nullptr},
      {{"BirthDate", uf::BirthDate.offset, "\xFF\xFF-02-58"}, nullptr},
  };
  testing::ForEachCase(cases, [](const std::string& field, std::size_t offset, const std::string& stored,
                                 const char* iso) {
    EXPECT_EQ(UserValue(field, UserWith(offset, stored)), iso ? "text " + std::string(iso) : "null");
    // --dates stored: the text the board stored, up to its NUL.
    EXPECT_EQ(UserValue(field, UserWith(offset, stored), DateForm::kStored),
              "text " + stored.substr(0, stored.find('\0')));
  });
}

// What could not be read is counted once its record is whole; an empty date is no date.
TEST(ExportValues, CountsTheStoredDatesThatCannotBeRead) {
  namespace uf = user_field;
  ExportRecordValues values(ExportColumnsOf(kUsersReport), DateForm::kIso);
  std::string record = UserWith(uf::BirthDate.offset, "13-45-99");
  record.replace(uf::FirstCallDate.offset, 8, "00-00-00");
  record.replace(uf::LastCallTime.offset, 14, "06-28-96 07:42");
  values.Of({.record = record, .at = {1, 1}, .today = "12-25-2026"});
  EXPECT_EQ(values.UnreadableDates(), 2u);
  record.replace(uf::Alias.offset, uf::Alias.width, std::string(uf::Alias.width, 'x'));  // damaged: no NUL
  EXPECT_THROW(values.Of({.record = record, .at = {2, 2}, .today = "12-25-2026"}), DamagedRecord);
  EXPECT_EQ(values.UnreadableDates(), 2u) << "a damaged record's dates are not counted";
  ExportRecordValues stored(ExportColumnsOf(kUsersReport, DateForm::kStored), DateForm::kStored);
  stored.Of({.record = UserWith(uf::BirthDate.offset, "13-45-99"), .at = {1, 1}, .today = "12-25-2026"});
  EXPECT_EQ(stored.UnreadableDates(), 0u);
}

TEST(ExportValues, TimesOfDayAreIsoWithSeconds) {
  // The stored time; the ISO form (nullptr: null).
  const testing::Case<std::string, const char*> cases[] = {
      {"04:00", "04:00:00"}, {"23:59", "23:59:00"}, {"24:00", nullptr}, {"04:60", nullptr},
      {"4:00", nullptr},     {"04.00", nullptr},    {"", nullptr},      {"04:00x", nullptr},
  };
  testing::ForEachCase(cases, [](const std::string& stored, const char* iso) {
    char formed[kMostIsoDateBytes];
    char* end = PutIsoDate(stored, StoredDateKind::kTimeOfDay, {2026, 12, 25}, formed);
    EXPECT_EQ(end ? std::string(formed, end) : "null", iso ? iso : "null");
  });
}

// The report shows the day's counters only when the last call's day of the month is
// today's; the export gives the stored counts, the same whichever day it is run.
TEST(ExportValues, TheDayCountersAreTheStoredCountsOnEveryDay) {
  namespace uf = user_field;
  for (const std::string last_call : {"12-25-94 10:30", "11-05-93 08:00", ""}) {
    std::string record = UserWith(uf::LastCallTime.offset, last_call);
    record.replace(uf::FilesDownloadedToday.offset, 2, Word(7));
    record.replace(uf::BytesDownloadedToday.offset, 4, Word(123456 & 0xFFFF) + Word(123456 >> 16));
    for (const std::string_view today : {"12-25-2026", "12-26-2026"}) {
      EXPECT_EQ(UserValue("FilesDownloadedOnLastCallDay", record, DateForm::kIso, today), "number 7") << last_call;
      EXPECT_EQ(UserValue("BytesDownloadedOnLastCallDay", record, DateForm::kIso, today), "number 123456");
    }
  }
}

TEST(ExportValues, TableValuesAreNumbersWhereTheyAreWritten) {
  // This report is given as a row of texts and not as a record. Six texts give seven values,
  // because the Record column takes its 3 from `at`. "060" loses its zero, "None" and the empty
  // text count as 0, and "1.5" and "12 KB" stay texts because they aren't whole numbers.
  ExportRecordValues values(ExportColumnsOf(kDailyLimitsReport), DateForm::kIso);
  const std::vector<std::string> row = {"10", "060", "None", "", "1.5", "12 KB"};
  const auto got = values.Of({.row = row, .at = {3, 0}});
  EXPECT_EQ(std::vector<ExportValue>(got.begin(), got.end()),
            (std::vector<ExportValue>{ExportValue::Number(3), ExportValue::Number(10), ExportValue::Number(60),
                                      ExportValue::Number(0), ExportValue::Number(0), ExportValue::Text("1.5"),
                                      ExportValue::Text("12 KB")}));
}

TEST(ExportColumns, RecordFirstThenTheRecordOrderWithoutThePassword) {
  for (const ListedReport& named : ListedReports()) {
    const std::vector<ExportColumn> columns = ExportColumnsOf(*named.report);
    ASSERT_GT(columns.size(), 1u) << named.name;
    EXPECT_EQ(columns.front().name, "Record") << named.name;
    EXPECT_EQ(columns.front().type, ColumnType::kInteger);
    // Column 0 is Record, which has no place in the record's bytes, so the first pair compared is
    // 1 and 2. The loop ends at the first column without a line, and equal offsets are allowed.
    for (std::size_t i = 2; i < columns.size() && columns[i].line; ++i) {
      EXPECT_LE(columns[i - 1].line->rule.offset, columns[i].line->rule.offset) << columns[i].name;
    }
    for (const ExportColumn& column : columns) {
      EXPECT_EQ(column.name.find("Password"), std::string_view::npos) << named.name;
    }
  }
  const std::vector<ExportColumn> users = ExportColumnsOf(kUsersReport);
  EXPECT_EQ(users[1].name, "UserName");
  EXPECT_EQ(users.size(), kUsersReport.data.fields.size());  // Record in, Password out
  const auto type_of = [&](std::string_view name) {
    return std::find_if(users.begin(), users.end(), [&](const ExportColumn& c) { return c.name == name; })->type;
  };
  EXPECT_EQ(type_of("BirthDate"), ColumnType::kDate);
  EXPECT_EQ(type_of("LastCallTime"), ColumnType::kDateTime);
  EXPECT_EQ(type_of("ChatUnavailable"), ColumnType::kBoolean);
  EXPECT_EQ(type_of("ExpertModeCode"), ColumnType::kText);
  EXPECT_EQ(ExportColumnsOf(kUsersReport, DateForm::kStored)[5].type, ColumnType::kText);
}

// The names are the CSV header, the JSON keys and the SQLite columns: none empty, none
// twice in a report.
TEST(ExportColumns, EveryReportNamesEachColumnOnce) {
  for (const ListedReport& named : ListedReports()) {
    SCOPED_TRACE(named.name);
    std::vector<std::string_view> names;
    for (const ExportColumn& column : ExportColumnsOf(*named.report)) names.push_back(column.name);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string_view()), 0);
    // adjacent_find sees only neighbours, so equal names have to be sorted together first.
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    // The message is evaluated only when the check fails, and then `twice` points at a name; on
    // success it is the end and is not read.
    EXPECT_EQ(twice, names.end()) << "named twice: " << *twice;
  }
}

TEST(ExportColumns, AreChosenByNameInTheOrderGiven) {
  std::vector<ExportColumn> columns = ExportColumnsOf(kUsersReport);
  // Record is not held in front: it comes second here because it was named second.
  const std::vector<std::string> names = {"SecurityLevel", "Record", "UserName"};
  EXPECT_FALSE(ChooseColumns(columns, names));
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].name, "SecurityLevel");
  EXPECT_EQ(columns[1].name, "Record");
  const std::vector<std::string> unknown = {"UserName", "Password"};
  // By now `columns` holds just the three chosen above. UserName is still among them, so Password
  // is the name reported, in the same way as any unknown one.
  EXPECT_EQ(ChooseColumns(columns, unknown), "Password");
}

TEST(NamedReport, TakesAnyCaseAPrefixOfOnlyOneReportAndTheReportFilesNames) {
  const testing::Case<std::string, const ReportDescription*> cases[] = {
      {"users", &kUsersReport},       {"USERS", &kUsersReport},          {"u", &kUsersReport},
      {"Daily", &kDailyLimitsReport}, {"file-areas", &kFileAreaReport},  {"conf", &kConferenceReport},
      {"message", &kConferenceReport}, {"MESSAGE", &kConferenceReport},  {"farea", &kFileAreaReport},
      {"dlimits", &kDailyLimitsReport}, {"f", &kFileAreaReport},          {"d", &kDailyLimitsReport},
      {"", nullptr},                  {"user-list", nullptr},            {"x", nullptr},
  };
  testing::ForEachCase(cases, [](const std::string& given, const ReportDescription* found) {
    const ListedReport* named = FindNamedReport(given);
    EXPECT_EQ(named ? named->report : nullptr, found);
  });
  EXPECT_EQ(FindNamedReport("farea")->name, "file-areas");
  std::string names;
  for (const ListedReport& listed : ListedReports()) names += (names.empty() ? "" : ", ") + std::string(listed.name);
  EXPECT_EQ(NamedReportList(), names);
}

// A report file's name that is another report's name, or a prefix of it, would take a name
// away from a report: each report is found by its name and by its report file's name.
TEST(NamedReport, EveryReportIsFoundByItsNameAndByItsFilesName) {
  for (const ListedReport& listed : ListedReports()) {
    EXPECT_EQ(FindNamedReport(listed.name), &listed) << listed.name;
    const std::string_view file = listed.report->output_file_name;
    EXPECT_EQ(FindNamedReport(file.substr(0, file.find('.'))), &listed) << file;
  }
  // The help's list of the report files' names: those that are not a report's own name.
  std::string aliases;
  for (const ListedReport& listed : ListedReports()) {
    if (const auto alias = ReportFileAlias(listed)) aliases += (aliases.empty() ? "" : ", ") + *alias;
  }
  EXPECT_EQ(ReportFileAliasList(), aliases);
}

}  // namespace
}  // namespace quillmark
