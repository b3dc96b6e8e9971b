// The Node report: the serial port and modem settings of the first record of NODE.DAT.
#include "reports/reports.h"
#include "reports/system_node_report.h"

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
    {"Serial Port............. :", field::Number16(99)},
    {"Initialization String... : ", field::Text(0, 81)},
    {"Initial Baud Rate....... : ", field::CodeU16(97, kBaudRates)},
    {"IRQ Setting............. :", field::Code16(125, kIrqSettings)},
    {"Error Correcting Message : ", field::Text(81, 5)},
    {"Lock Serial Port........ : ", field::YesIfOne(107)},
    {"RTS/CTS Flow Control.... : ", field::YesIfOne(105)},
    {"1/10 Sec. Delay For ATA. :", field::Number16(111)},
    {"No. of Rings Before ATA. :", field::Number16(113)},
    {"Allow 300 Baud Callers.. : ", field::YesIfZero(101)},
    {"Allow 1200 Baud Callers. : ", field::YesIfZero(103)},
    {"Allow 2400 Baud Callers. : ", field::YesIfZero(121)},
    {"Page Bell............... : ", field::Code16(115, kPageBell, "Off")},
    {"Direct Screen Writes.... : ", field::YesIfOne(109)},
    {"Use Node DISPLAY Dir.... : ", field::YesIfOne(117)},
    {"Node Security Level..... :", field::Number16(119)},
    {"Node Number............. :", field::Number16(95)},
    {"Busy During Events...... : ", field::YesIfOne(123)},
    {"Reset Modem String...... : ", field::Text(131, 16)},
    {"Answer String........... : ", field::Text(147, 16)},
    {"Phone On Hook String.... : ", field::Text(163, 16)},
    {"Phone Off Hook String... : ", field::Text(179, 16)},
};

constexpr int kNodeLinesPerPage[] = {13, 9};

constexpr ConfigurationReportLayout kNodeReport = {
    .relative_path = "\\NODE.DAT",
    .record_length = 256,
    .output_file_name = "NODE.TXT",
    .report_title = "Velbox Node Information",
    .page_title = "Velbox Node Information",
    .printed_title_column = 29,
    .lines = kNodeLines,
    .lines_per_page = kNodeLinesPerPage,
};

}  // namespace

void RunNodeReport(ProgramState& state) { RunConfigurationReport(state, kNodeReport); }

}  // namespace quillmark
