// A fixed text field with no NUL: the report ends with a fault that names the data file, the
// record and the field, to every destination and before anything of the record is output.
// The one-record reports read their record before they ask where to: no prompt, no file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reports/report_frame.h"
#include "reports/report_list.h"
#include "reports/user_record.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::ProgramUnderTest;
using testing::ReadFile;
using testing::TempDir;
using testing::TestBbs;
using testing::WriteFile;

struct DamagedCase {
  const char* name;
  const ReportDescription& report;
  char hot_letter;        // in the pull-down menu
  int pages_a_record;     // in the view
  std::string data_file;  // below the home directory
  std::size_t record_length;
  int records;
  int damaged_record;  // from 1
  std::size_t field_offset;
  std::size_t field_width;
  std::string what_failed;
  std::string reason;
};

// gtest names a failing row by this.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Each row: one field of one report fills its width without a NUL.
std::vector<DamagedCase> Cases() {
  const auto system = [](const char* name, std::size_t offset, std::size_t width, const std::string& field) {
    return DamagedCase{name, kSystemReport, 's', 3, "SYSDAT1.DAT", 262, 1, 1, offset, width,
                       "SYSDAT1.DAT record 1 is damaged", "its " + field + " has no end (no NUL byte)"};
  };
  const auto node = [](const char* name, std::size_t offset, std::size_t width, const std::string& field) {
    return DamagedCase{name, kNodeReport, 'n', 2, "NODE.DAT", 256, 1, 1, offset, width,
                       "NODE.DAT record 1 is damaged", "its " + field + " has no end (no NUL byte)"};
  };
  const auto file_area = [](const char* name, std::size_t offset, std::size_t width, const std::string& field) {
    return DamagedCase{name, kFileAreaReport, 'F', 2, "MWORK/FAREA.DAT", 1280, 3, 2, offset, width,
                       "FAREA.DAT record 2 is damaged", "its " + field + " has no end (no NUL byte)"};
  };
  return {
      {"UsersName", kUsersReport, 'U', 3, "MWORK/USERS.DAT", 256, 20, 17, 0, 31, "USERS.DAT record 17 is damaged",
       "its User Name has no end (no NUL byte)"},
      {"UsersSubscription", kUsersReport, 'U', 3, "MWORK/USERS.DAT", 256, 3, 2, 191, 9,
       "USERS.DAT record 2 is damaged", "its Subscription Expires has no end (no NUL byte)"},
      {"UsersAlias", kUsersReport, 'U', 3, "MWORK/USERS.DAT", 256, 3, 2, user_field::Alias.offset,
       user_field::Alias.width, "USERS.DAT record 2 is damaged", "its Alias has no end (no NUL byte)"},
      system("SystemBoardName", 0, 41, "Board Name"),
      system("SystemSysopName", 41, 41, "Sysop Name"),
      system("SystemArchiveExt", 91, 4, "Default Archive Ext"),
      node("NodeInitialization", 0, 81, "Initialization String"),
      node("NodeErrorCorrecting", 81, 5, "Error Correcting Message"),
      node("NodeResetString", 131, 16, "Reset Modem String"),
      node("NodeAnswerString", 147, 16, "Answer String"),
      node("NodeOnHookString", 163, 16, "Phone On Hook String"),
      node("NodeOffHookString", 179, 16, "Phone Off Hook String"),
      {"ConferenceNetwork", kConferenceReport, 'M', 1, "MWORK/MCONF.DAT", 256, 4, 3, 61, 41,
       "MCONF.DAT record 3 is damaged", "its Network Name has no end (no NUL byte)"},
      {"ConferenceNetworkOfTheSecond", kConferenceReport, 'M', 1, "MWORK/MCONF.DAT", 256, 3, 2, 61, 41,
       "MCONF.DAT record 2 is damaged", "its Network Name has no end (no NUL byte)"},
      file_area("FileAreaDescription", 6, 41, "Area Description"),
      file_area("FileAreaPath", 47, 81, "Area Path"),
      file_area("FileAreaIndexFile", 375, 81, "Index File Name"),
      file_area("FileAreaOtherPath3", 456 + 2 * 81, 81, "Other Path 3"),
      file_area("FileAreaOtherPath10", 456 + 9 * 81, 81, "Other Path 10"),
      {"EventFile", kEventsReport, 'E', 1, "NWORK/EVENTS.DAT", 21, 5, 5, 12, 9, "EVENTS.DAT record 5 is damaged",
       "its Event File has no end (no NUL byte)"},
      {"EventFileOfTheSecond", kEventsReport, 'E', 1, "NWORK/EVENTS.DAT", 21, 3, 2, 12, 9,
       "EVENTS.DAT record 2 is damaged", "its Event File has no end (no NUL byte)"},
  };
}

// The case's data file: records of NULs, the damaged one's field filled with letters.
std::string DataOf(const DamagedCase& c) {
  std::string data(c.record_length * static_cast<std::size_t>(c.records), '\0');
  const std::size_t damaged_start = c.record_length * static_cast<std::size_t>(c.damaged_record - 1);
  data.replace(damaged_start + c.field_offset, c.field_width, std::string(c.field_width, 'A'));
  return data;
}

// A one-record report reads its record before it asks for the destination.
bool ReadBeforeThePrompt(const DamagedCase& c) { return c.records == 1; }

// Runs the report to `keys` over a board whose data file has the case's damaged record, and
// returns the fault it ended with.
RuntimeFault FaultOf(const DamagedCase& c, const TempDir& dir, std::vector<DosKey> keys) {
  WriteFile(dir / "bbs" / c.data_file, DataOf(c));
  ProgramUnderTest program(dir.Path(), std::move(keys));
  program.state.board.home_path = (dir / "bbs").string();
  ReportRun run{.host = program.state.platform.host,
                .board = program.state.board,
                .board_data_paths = BoardDataPaths(),
                .missing_data = MissingFile::kCreateEmpty,
                .output_watch = program.state.output_watch,
                .output_file_name = c.report.output_file_name,
                .title = c.report.report_title};
  std::optional<RuntimeFault> fault;
  try {
    RunReport(program.state, run, c.report);
  } catch (const RuntimeFault& caught) {
    fault = caught;
  }
  // As the recovery does: what was written reaches the report file.
  if (run.channel) run.channel->Close();
  if (!fault) ADD_FAILURE() << "the report ended without a fault";
  return fault.value_or(RuntimeFault(""));
}

class DamagedRecordReport : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRecordReport, FileOutputStopsBeforeTheRecordAndTheFaultSaysWhere) {
  const DamagedCase& c = GetParam();
  TempDir dir;
  const RuntimeFault fault = FaultOf(c, dir, {OrdinaryKey('F'), OrdinaryKey(' ')});
  EXPECT_EQ(fault.WhatFailed(), c.what_failed);
  EXPECT_EQ(fault.Reason(), c.reason);
  const std::string report = ReadFile(dir / std::string(c.report.output_file_name));
  // Every record before the damaged one is printed whole, and nothing of it.
  std::size_t pages = 0;
  for (std::size_t at = 0; (at = report.find("\f\r\n", at)) != std::string::npos; at += 3) ++pages;
  EXPECT_EQ(pages, static_cast<std::size_t>(c.damaged_record - 1));
  EXPECT_TRUE(report.empty() || report.ends_with("\f\r\n"));
}

TEST_P(DamagedRecordReport, ScreenViewEndsWithTheSameFault) {
  const DamagedCase& c = GetParam();
  TempDir dir;
  // Any key passes a page; enough of them to reach the damaged record.
  const RuntimeFault fault = FaultOf(c, dir, std::vector<DosKey>(200, OrdinaryKey('S')));
  EXPECT_EQ(fault.WhatFailed(), c.what_failed);
  EXPECT_EQ(fault.Reason(), c.reason);
}

// Through the whole program: the notice on the menu bar, where the prompt would have been
// for a one-record report (no report file made), after the file notice otherwise.
TEST_P(DamagedRecordReport, TheNoticeComesBackOnTheMenuBar) {
  const DamagedCase& c = GetParam();
  TestBbs bbs;
  bbs.WriteData(c.data_file, DataOf(c));
  const auto waits = bbs.Run(c.hot_letter, {OrdinaryKey('F'), OrdinaryKey(' ')});
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_TRUE(testing::ShowsFaultNotice(waits.back(), c.what_failed, c.reason));
  if (ReadBeforeThePrompt(c)) {
    // The "F" and the blank were the menu bar's, which ignores them.
    EXPECT_TRUE(testing::ShowsFaultNotice(waits[2], c.what_failed, c.reason));
    EXPECT_FALSE(testing::ScreenShows(waits[2], "uit:"));
    EXPECT_FALSE(bbs.ReportExists(c.report.output_file_name));
  }
}

// On the screen the pages of every record before the damaged one show, and none of it;
// a one-record report shows none.
TEST_P(DamagedRecordReport, TheViewShowsTheRecordsBeforeAndThenTheNotice) {
  const DamagedCase& c = GetParam();
  TestBbs bbs;
  bbs.WriteData(c.data_file, DataOf(c));
  const std::size_t pages =
      ReadBeforeThePrompt(c) ? 0 : static_cast<std::size_t>(c.pages_a_record * (c.damaged_record - 1));
  std::vector<DosKey> keys = {OrdinaryKey('S')};
  keys.insert(keys.end(), pages, OrdinaryKey(' '));
  const auto waits = bbs.Run(c.hot_letter, keys);
  ASSERT_EQ(waits.size(), 3 + pages + 1);
  EXPECT_TRUE(testing::ShowsFaultNotice(waits.back(), c.what_failed, c.reason));
}

INSTANTIATE_TEST_SUITE_P(Reports, DamagedRecordReport, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmark
