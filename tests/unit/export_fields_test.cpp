// How a report line's display text becomes an export value, which fields an export
// writes in which order, and the names the batch commands take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/export_fields.h"
#include "batch/report_names.h"
#include "reports/reports.h"
#include "test_support.h"

namespace quillmark {
namespace {

constexpr CodeWord kAllowWords[] = {{1, "No"}};
constexpr CodeWord kDays[] = {{0, "Sunday"}, {7, "Every Day"}};
constexpr CodeWord kIrq[] = {{0, " Standard"}};

struct TypedCase {
  const char* what;
  LineLayout layout;
  std::string shown;  // the display text, as the report's decoding gives it
  ExportValue expected;
};

TEST(ExportedValue, TypesEachLineByItsFieldRule) {
  const TypedCase cases[] = {
      {"a text in code page 437", {"UserName", "", field::Text(0, 31)}, "M\x81ller Stra\xE1" "e",
       ExportValue::Text("Müller Straße")},
      {"a raw text up to its first NUL", {"EventTime", "", field::Raw(6, 6)}, std::string("04:00\0\x01", 7),
       ExportValue::Text("04:00")},
      {"a raw text that is all NULs", {"FirstCallDate", "", field::Raw(100, 9)}, std::string(9, '\0'),
       ExportValue::Text("")},
      {"a number text", {"SecurityLevel", "", field::Number16(133)}, " 100 ", ExportValue::Number(100)},
      {"a negative number", {"TotalCalls", "", field::Number32(121)}, "-7 ", ExportValue::Number(-7)},
      {"a short number text", {"FilesDownloadedToday", "", field::Number16(231)}, " 0", ExportValue::Number(0)},
      {"Yes under a line named as the field", {"AllowAliases", "", field::YesIfOne(157)}, "Yes",
       ExportValue::Flag(true)},
      {"No under a line named as the field", {"AllowOneWordNames", "", field::YesIfZero(153)}, "No",
       ExportValue::Flag(false)},
      {"Yes under a line that says the opposite", {"SkipWaitingMsgCheck", "", field::YesIfZero(189), true}, "Yes",
       ExportValue::Flag(false)},
      {"a Yes/No code under the opposite line",
       {"NoPrivatePosts", "", field::Code16(18, kAllowWords, "Yes"), true}, "No", ExportValue::Flag(true)},
      {"a code's word", {"EventDay", "", field::Code16(0, kDays)}, "Every Day", ExportValue::Text("Every Day")},
      {"an unknown code's number", {"EventDay", "", field::Code16(0, kDays)}, " 9", ExportValue::Number(9)},
      {"a code word without the line's blank", {"IrqSetting", "", field::Code16(125, kIrq)}, " Standard",
       ExportValue::Text("Standard")},
      {"a baud rate's digits", {"InitialBaudRate", "", field::CodeU16(97, kDays)}, "57600",
       ExportValue::Number(57600)},
  };
  for (const TypedCase& c : cases) EXPECT_EQ(ExportedValue(c.layout, c.shown), c.expected) << c.what;
}

TEST(ExportedValue, TableValuesAreNumbersWhereTheyAreWritten) {
  EXPECT_EQ(ExportedTableValue("None"), ExportValue::Number(0));
  EXPECT_EQ(ExportedTableValue("512000"), ExportValue::Number(512000));
  EXPECT_EQ(ExportedTableValue("060"), ExportValue::Number(60));
  EXPECT_EQ(ExportedTableValue("1.5"), ExportValue::Text("1.5"));
  EXPECT_EQ(ExportedTableValue("12 KB"), ExportValue::Text("12 KB"));
}

TEST(ExportColumns, FollowTheRecordAndLeaveThePasswordOut) {
  const ExportColumns users = ExportColumnsOf(kUsersReport);
  ASSERT_FALSE(users.names.empty());
  EXPECT_EQ(users.names.front(), "UserName");
  EXPECT_EQ(std::count(users.names.begin(), users.names.end(), "Password"), 0);
  EXPECT_EQ(users.names.size(), kUsersReport.data.fields.size() - 1);
  for (std::size_t i = 1; i < users.layouts.size(); ++i) {
    EXPECT_LE(users.layouts[i - 1]->rule.offset, users.layouts[i]->rule.offset) << users.names[i];
  }
  const ExportColumns system = ExportColumnsOf(kSystemReport);
  EXPECT_EQ(std::count(system.names.begin(), system.names.end(), "SystemPassword"), 0);
  EXPECT_EQ(ExportColumnsOf(kDailyLimitsReport).names,
            (std::vector<std::string_view>{"LimitSecurity", "TimePerDay", "CallsPerDay", "TimePerCall", "FilesPerDay",
                                           "BytesPerDay"}));
}

// The names are the CSV header and the JSON keys: none empty, none twice in a report.
TEST(ExportColumns, EveryReportNamesEachColumnOnce) {
  for (const ListedReport& named : ListedReports()) {
    SCOPED_TRACE(named.name);
    if (named.report->data.shape != DataShape::kCommaTable) {
      EXPECT_FALSE(named.report->data.fields.empty());
    }
    std::vector<std::string_view> names = ExportColumnsOf(*named.report).names;
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string_view()), 0);
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    EXPECT_EQ(twice, names.end()) << "named twice: " << *twice;
  }
}

TEST(NamedReport, TakesAnyCaseAndAPrefixOfOnlyOneName) {
  const testing::Case<std::string, const ReportDescription*> cases[] = {
      {"users", &kUsersReport},       {"USERS", &kUsersReport},        {"u", &kUsersReport},
      {"Daily", &kDailyLimitsReport}, {"file-areas", &kFileAreaReport}, {"conf", &kConferenceReport},
      {"", nullptr},                  {"user-list", nullptr},           {"x", nullptr},
  };
  testing::ForEachCase(cases, [](const std::string& given, const ReportDescription* found) {
    const ListedReport* named = FindNamedReport(given);
    EXPECT_EQ(named ? named->report : nullptr, found);
  });
}

}  // namespace
}  // namespace quillmark
