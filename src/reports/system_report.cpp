// The System report: the one record of SYSDAT1.DAT, the board's configuration.
#include "reports/reports.h"
#include "reports/system_node_report.h"

namespace quillmark {

namespace {

constexpr CodeWord kFileRatioTypes[] = {{1, "Download Only"}};
constexpr CodeWord kNamesBetweenNodes[] = {{1, "Use Real Names"}};

// The value lines in output order, which is not the record's order. Labels of numbers end
// in ":" alone, because the number text brings its own leading blank.
constexpr LineLayout kSystemLines[] = {
    {"Board Name.............. : ", field::Text(0, 41)},
    {"Sysop Name.............. : ", field::Text(41, 41)},
    {"BBS Starting Date....... : ", field::Raw(82, 9)},
    {"Total Calls............. :", field::Number32(121)},
    {"Daily Time Limit........ :", field::Number16(105)},
    {"Daily Logon Limit....... :", field::Number16(107)},
    {"Max Time Per Logon...... :", field::Number16(109)},
    {"Min Sysop Security Level :", field::Number16(111)},
    {"New User Security Level. :", field::Number16(113)},
    {"New User Time Limit..... :", field::Number16(115)},
    {"Upload Time Compensation :", field::Number16(117)},
    {"Keyboard Idle Timeout... :", field::Number16(119)},
    {"US Phone Number......... : ", field::YesIfOne(125)},
    {"Auto ANSI Detection..... : ", field::YesIfOne(129)},
    {"Default Archive Ext..... : ", field::Text(91, 4)},
    {"Test Uploads............ : ", field::YesIfOne(127)},
    {"Waiting Messages Check.. : ", field::YesIfOne(131)},
    {"Total Nodes............. :", field::Number16(95)},
    {"SYSTEM Password......... : ", field::Password()},  // stored at 133, never shown
    {"File Ratio Type......... : ", field::Code16(149, kFileRatioTypes, "Security Levels")},
    {"Phone Busy During Config : ", field::YesIfZero(151)},
    {"Allow One Word Names.... : ", field::YesIfZero(153)},
    {"Bulletin Menu at Logon.. : ", field::YesIfZero(155)},
    {"Allow Aliases........... : ", field::YesIfOne(157)},
    {"Clear Screen Before Menu : ", field::YesIfOne(159)},
    {"Exact Match for Dupes... : ", field::YesIfOne(161)},
    {"Disable Birthday Question: ", field::YesIfOne(163)},
    {"Disable Detailed Log.... : ", field::YesIfOne(165)},
    {"RIPScrip Graphics....... : ", field::YesIfOne(171)},
    {"Attach File Sec Level... :", field::Number16(173)},
    {"@-variable Sec Level.... :", field::Number16(175)},
    {"Fast Logons............. :", field::Number16(177)},
    {"Names Between Nodes..... : ", field::Code16(179, kNamesBetweenNodes, "Use Aliases")},
    {"Clear Uploads/Downloads. : ", field::YesIfOne(181)},
    {"Clear Private Messages.. : ", field::YesIfOne(183)},
    {"Clear Private Files..... : ", field::YesIfOne(185)},
};

constexpr int kSystemLinesPerPage[] = {13, 13, 10};

constexpr ConfigurationReportLayout kSystemReport = {
    .relative_path = "\\SYSDAT1.DAT",
    .record_length = 262,
    .output_file_name = "SYSTEM.TXT",
    .report_title = "Velbox System Information",
    .page_title = "Velbox System Configuration",
    .printed_title_column = 27,
    .lines = kSystemLines,
    .lines_per_page = kSystemLinesPerPage,
};

}  // namespace

void RunSystemReport(ProgramState& state) { RunConfigurationReport(state, kSystemReport); }

}  // namespace quillmark
