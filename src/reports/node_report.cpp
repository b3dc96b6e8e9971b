// The Node report: the serial port and modem settings of the first record of NODE.DAT.
#include "reports/report_description.h"

namespace quillmark {

namespace {

// Read unsigned, so 38400 and 57600 are not negative; a rate outside the table shows its
// own digits.
constexpr CodeWord kBaudRates[] = {{0, "0"},       {300, "300"},     {1200, "1200"},
                                   {2400, "2400"}, {4800, "4800"},   {9600, "9600"},
                                   {19200, "19200"}, {38400, "38400"}, {57600, "57600"}};
constexpr CodeWord kPageBell[] = {{1, "On"}};
// 0 is the standard IRQ of the port; others show as a short number text.
constexpr CodeWord kIrqSettings[] = {{0, " Standard"}};

// The value lines in output order. Labels of numbers (and of the IRQ Setting) end in ":"
// alone, because their value brings its own leading blank.
constexpr LineLayout kNodeLines[] = {
    {"SerialPort", "Serial Port............. :", field::Number16(99)},
    {"InitializationString", "Initialization String... : ", field::Text(0, 81)},
    {"InitialBaudRate", "Initial Baud Rate....... : ", field::NumberCode(97, kBaudRates)},
    {"IrqSetting", "IRQ Setting............. :", field::Code16(125, kIrqSettings)},
    {"ErrorCorrectingMessage", "Error Correcting Message : ", field::Text(81, 5)},
    {"LockSerialPort", "Lock Serial Port........ : ", field::YesIfOne(107)},
    {"RtsCtsFlowControl", "RTS/CTS Flow Control.... : ", field::YesIfOne(105)},
    {"AtaDelayTenths", "1/10 Sec. Delay For ATA. :", field::Number16(111)},
    {"RingsBeforeAta", "No. of Rings Before ATA. :", field::Number16(113)},
    {"Allow300BaudCallers", "Allow 300 Baud Callers.. : ", field::YesIfZero(101)},
    {"Allow1200BaudCallers", "Allow 1200 Baud Callers. : ", field::YesIfZero(103)},
    {"Allow2400BaudCallers", "Allow 2400 Baud Callers. : ", field::YesIfZero(121)},
    {"PageBell", "Page Bell............... : ", field::ListedFlag(115, kPageBell, "Off")},
    {"DirectScreenWrites", "Direct Screen Writes.... : ", field::YesIfOne(109)},
    {"UseNodeDisplayDir", "Use Node DISPLAY Dir.... : ", field::YesIfOne(117)},
    {"NodeSecurityLevel", "Node Security Level..... :", field::Number16(119)},
    {"NodeNumber", "Node Number............. :", field::Number16(95)},
    {"BusyDuringEvents", "Busy During Events...... : ", field::YesIfOne(123)},
    {"ResetModemString", "Reset Modem String...... : ", field::Text(131, 16)},
    {"AnswerString", "Answer String........... : ", field::Text(147, 16)},
    {"PhoneOnHookString", "Phone On Hook String.... : ", field::Text(163, 16)},
    {"PhoneOffHookString", "Phone Off Hook String... : ", field::Text(179, 16)},
};

// Screen pages of 13 lines under the page title (two of them); one printed page.
constexpr std::string_view kPageTitle = "Velbox Node Information";
constexpr PrintedLine kNodePage[] = {
    printed::Banner(), printed::Empty(),    printed::Text(29, kPageTitle), printed::Empty(),
    printed::Empty(),  printed::Lines(10), printed::FormFeed(),
};

// Every screen page and the printed page are headed by the page title.
constexpr HeadingForm kHeadings[] = {{.text = kPageTitle}};

}  // namespace

extern constexpr ReportDescription kNodeReport = {
    .output_file_name = "NODE.TXT",
    .report_title = "Velbox Node Information",
    .data = {.shape = DataShape::kConfigurationRecord,
             .relative_path = "\\NODE.DAT",
             .record_length = 256,
             .headings = kHeadings,
             .fields = kNodeLines},
    .view = {.values_cut_to_box = true},
    .printed = {.each_record = kNodePage},
};

}  // namespace quillmark
