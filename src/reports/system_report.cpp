// The System report: the one record of SYSDAT1.DAT, the board's configuration.
#include "reports/report_description.h"

namespace quillmark {

namespace {

// Stored code 1 shows "Download Only". Each other code, 0 included, falls to the text given in the
// FileRatioType line, "Security Levels", so this table needs only the one entry.
constexpr CodeWord kFileRatioTypes[] = {{1, "Download Only"}};
// Pairs with the fallback "Use Aliases" in the NamesBetweenNodes line: a stored 1 reads "Use Real
// Names", while a 0 or a 2 reads "Use Aliases" and never appears as a number.
constexpr CodeWord kNamesBetweenNodes[] = {{1, "Use Real Names"}};

// The value lines in output order, which is not the record's order. Labels of numbers end
// in ":" alone, because the number text brings its own leading blank.
constexpr LineLayout kSystemLines[] = {
    {"BoardName", "Board Name.............. : ", field::Text(0, 41)},
    {"SysopName", "Sysop Name.............. : ", field::Text(41, 41)},
    {"BbsStartingDate", "BBS Starting Date....... : ", field::PastDate(field::Raw(82, 9))},
    {"TotalCalls", "Total Calls............. :", field::Number32(121)},
    {"DailyTimeLimit", "Daily Time Limit........ :", field::Number16(105)},
    {"DailyLogonLimit", "Daily Logon Limit....... :", field::Number16(107)},
    {"MaxTimePerLogon", "Max Time Per Logon...... :", field::Number16(109)},
    {"MinSysopSecurityLevel", "Min Sysop Security Level :", field::Number16(111)},
    {"NewUserSecurityLevel", "New User Security Level. :", field::Number16(113)},
    {"NewUserTimeLimit", "New User Time Limit..... :", field::Number16(115)},
    {"UploadTimeCompensation", "Upload Time Compensation :", field::Number16(117)},
    {"KeyboardIdleTimeout", "Keyboard Idle Timeout... :", field::Number16(119)},
    {"UsPhoneNumber", "US Phone Number......... : ", field::YesIfOne(125)},
    {"AutoAnsiDetection", "Auto ANSI Detection..... : ", field::YesIfOne(129)},
    {"DefaultArchiveExt", "Default Archive Ext..... : ", field::Text(91, 4)},
    {"TestUploads", "Test Uploads............ : ", field::YesIfOne(127)},
    {"WaitingMessagesCheck", "Waiting Messages Check.. : ", field::YesIfOne(131)},
    {"TotalNodes", "Total Nodes............. :", field::Number16(95)},
    {"SystemPassword", "SYSTEM Password......... : ", field::Password()},  // stored at 133, never shown
    {"FileRatioType", "File Ratio Type......... : ", field::Code16(149, kFileRatioTypes, "Security Levels")},
    {"PhoneBusyDuringConfig", "Phone Busy During Config : ", field::YesIfZero(151)},
    {"AllowOneWordNames", "Allow One Word Names.... : ", field::YesIfZero(153)},
    {"BulletinMenuAtLogon", "Bulletin Menu at Logon.. : ", field::YesIfZero(155)},
    {"AllowAliases", "Allow Aliases........... : ", field::YesIfOne(157)},
    {"ClearScreenBeforeMenu", "Clear Screen Before Menu : ", field::YesIfOne(159)},
    {"ExactMatchForDupes", "Exact Match for Dupes... : ", field::YesIfOne(161)},
    {"DisableBirthdayQuestion", "Disable Birthday Question: ", field::YesIfOne(163)},
    {"DisableDetailedLog", "Disable Detailed Log.... : ", field::YesIfOne(165)},
    {"RipScripGraphics", "RIPScrip Graphics....... : ", field::YesIfOne(171)},
    {"AttachFileSecLevel", "Attach File Sec Level... :", field::Number16(173)},
    {"AtVariableSecLevel", "@-variable Sec Level.... :", field::Number16(175)},
    {"FastLogons", "Fast Logons............. :", field::Number16(177)},
    {"NamesBetweenNodes", "Names Between Nodes..... : ", field::Code16(179, kNamesBetweenNodes, "Use Aliases")},
    {"ClearUploadsDownloads", "Clear Uploads/Downloads. : ", field::YesIfOne(181)},
    {"ClearPrivateMessages", "Clear Private Messages.. : ", field::YesIfOne(183)},
    {"ClearPrivateFiles", "Clear Private Files..... : ", field::YesIfOne(185)},
};

// Screen pages of 13 lines under the page title (three of them); one printed page.
constexpr std::string_view kPageTitle = "Velbox System Configuration";
// The elements stand in output order: the banner, an empty line, the title from column 27, two
// empty lines, then the value lines with their labels in column 10. The form feed has to stay
// last, so that whatever is printed next starts on a new sheet.
constexpr PrintedLine kSystemPage[] = {
    printed::Banner(), printed::Empty(),    printed::Text(27, kPageTitle), printed::Empty(),
    printed::Empty(),  printed::Lines(10), printed::FormFeed(),
};

// Every screen page and the printed page are headed by the page title.
constexpr HeadingForm kHeadings[] = {{.text = kPageTitle}};

}  // namespace

extern constexpr ReportDescription kSystemReport = {
    .output_file_name = "SYSTEM.TXT",
    .report_title = "Velbox System Information",
    .data = {.shape = DataShape::kConfigurationRecord,
             .relative_path = "\\SYSDAT1.DAT",
             .record_length = 262,
             .headings = kHeadings,
             .fields = kSystemLines},
    .view = {.values_cut_to_box = true},
    .printed = {.each_record = kSystemPage},
};

}  // namespace quillmark
