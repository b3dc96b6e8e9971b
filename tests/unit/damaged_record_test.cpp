// A fixed text field with no NUL: the report ends with a fault that names the data file, the
// record and the field, to every destination and before anything of the record is output.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reports/reports.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::ProgramUnderTest;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct DamagedCase {
  const char* name;
  const ReportDescription& report;
  std::string data_file;  // below the home directory
  std::size_t record_length;
  int records;
  int damaged_record;  // from 1
  std::size_t field_offset;
  std::size_t field_width;
  std::string what_failed;
  std::string reason;
};

std::vector<DamagedCase> Cases() {
  return {
      {"UsersName", kUsersReport, "MWORK/USERS.DAT", 256, 20, 17, 0, 31, "USERS.DAT record 17 is damaged",
       "its User Name has no end (no NUL byte)"},
      {"UsersSubscription", kUsersReport, "MWORK/USERS.DAT", 256, 3, 2, 191, 9, "USERS.DAT record 2 is damaged",
       "its Subscription Expires has no end (no NUL byte)"},
      {"SystemBoardName", kSystemReport, "SYSDAT1.DAT", 262, 1, 1, 0, 41, "SYSDAT1.DAT record 1 is damaged",
       "its Board Name has no end (no NUL byte)"},
      {"NodeHookString", kNodeReport, "NODE.DAT", 256, 1, 1, 179, 16, "NODE.DAT record 1 is damaged",
       "its Phone Off Hook String has no end (no NUL byte)"},
      {"ConferenceNetwork", kConferenceReport, "MWORK/MCONF.DAT", 256, 4, 3, 61, 41,
       "MCONF.DAT record 3 is damaged", "its Network Name has no end (no NUL byte)"},
      {"FileAreaOtherPath", kFileAreaReport, "MWORK/FAREA.DAT", 1280, 2, 2, 456 + 2 * 81, 81,
       "FAREA.DAT record 2 is damaged", "its Other Path 3 has no end (no NUL byte)"},
      {"EventFile", kEventsReport, "NWORK/EVENTS.DAT", 21, 5, 5, 12, 9, "EVENTS.DAT record 5 is damaged",
       "its Event File has no end (no NUL byte)"},
  };
}

// Runs the report to `keys` over a board whose data file has the case's damaged record, and
// returns the fault it ended with.
RuntimeFault FaultOf(const DamagedCase& c, const TempDir& dir, std::vector<DosKey> keys) {
  std::string data(c.record_length * static_cast<std::size_t>(c.records), '\0');
  const std::size_t damaged_start = c.record_length * static_cast<std::size_t>(c.damaged_record - 1);
  data.replace(damaged_start + c.field_offset, c.field_width, std::string(c.field_width, 'A'));
  WriteFile(dir / "bbs" / c.data_file, data);
  ProgramUnderTest program(dir.Path(), std::move(keys));
  program.state.home_path = (dir / "bbs").string();
  std::optional<RuntimeFault> fault;
  try {
    RunReport(program.state, c.report);
  } catch (const RuntimeFault& caught) {
    fault = caught;
  }
  // As the recovery does: what was written reaches the report file.
  if (program.state.report_channel) program.state.report_channel->Close();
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

INSTANTIATE_TEST_SUITE_P(Reports, DamagedRecordReport, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmark
