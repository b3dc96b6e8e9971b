// The Node report over real NODE.DAT files: every field's display rule in NODE.TXT, the
// 80-character printer lines, the two view pages and the faults that bring the menu back.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

constexpr std::size_t kRecordLength = 256;
const std::string kTitle = "Velbox Node Information";

// A NODE.DAT record with a known value in every field the report shows. The bytes not written stay
// 0xA5, so a field read from a wrong offset tends to show up as rubbish in the report rather than
// as a harmless blank or zero.
std::string TypicalRecord() {
  std::string record(kRecordLength, '\xA5');
  PutTextZ(record, 0, "ATZ&F1S0=0");
  PutTextZ(record, 81, "ARQ");
  PutTextZ(record, 131, "ATZ");
  PutTextZ(record, 147, "ATA");
  PutTextZ(record, 163, "ATH0");
  PutTextZ(record, 179, "ATH1");
  // Pairs of offset and value, sixteen words side by side from 95 to 125. 0x9600 is 38400, which
  // does not fit a signed 16-bit word: the report must read the rate as unsigned, or it would
  // print -27136.
  const int words[][2] = {{95, 1},   {97, 0x9600}, {99, 2},    {101, 1}, {103, 0}, {105, 1}, {107, 0},
                          {109, 1},  {111, 10},    {113, 2},   {115, 1}, {117, 0}, {119, 100},
                          {121, 0},  {123, 1},     {125, 0}};
  for (const auto& [offset, value] : words) PutInt16(record, static_cast<std::size_t>(offset), value);
  return record;
}

// Labels and values as the report prints them, blanks included. In " 2 " the leading blank is the
// place of the sign, so -1 prints as "-1 "; the IRQ line has no blank after its number, and the
// baud rate has none on either side. The tests count these lines from 1.
const std::vector<ValueLine> kTypicalLines = {
    {"Serial Port............. :", " 2 "},
    {"Initialization String... : ", "ATZ&F1S0=0"},
    {"Initial Baud Rate....... : ", "38400"},
    {"IRQ Setting............. :", " Standard"},
    {"Error Correcting Message : ", "ARQ"},
    {"Lock Serial Port........ : ", "No"},
    {"RTS/CTS Flow Control.... : ", "Yes"},
    {"1/10 Sec. Delay For ATA. :", " 10 "},
    {"No. of Rings Before ATA. :", " 2 "},
    {"Allow 300 Baud Callers.. : ", "No"},
    {"Allow 1200 Baud Callers. : ", "Yes"},
    {"Allow 2400 Baud Callers. : ", "Yes"},
    {"Page Bell............... : ", "On"},
    {"Direct Screen Writes.... : ", "Yes"},
    {"Use Node DISPLAY Dir.... : ", "No"},
    {"Node Security Level..... :", " 100 "},
    {"Node Number............. :", " 1 "},
    {"Busy During Events...... : ", "Yes"},
    {"Reset Modem String...... : ", "ATZ"},
    {"Answer String........... : ", "ATA"},
    {"Phone On Hook String.... : ", "ATH0"},
    {"Phone Off Hook String... : ", "ATH1"},
};

std::vector<ValueLine> ZeroRecordLines() {
  std::vector<ValueLine> lines = kTypicalLines;
  for (std::size_t n : {2, 5, 19, 20, 21, 22}) lines[n - 1].second = "";
  for (std::size_t n : {1, 8, 9, 16, 17}) lines[n - 1].second = " 0 ";
  for (std::size_t n : {6, 7, 14, 15, 18}) lines[n - 1].second = "No";
  for (std::size_t n : {10, 11, 12}) lines[n - 1].second = "Yes";
  lines[2].second = "0";
  lines[3].second = " Standard";
  lines[12].second = "Off";
  return lines;
}

const std::vector<std::size_t> kYesIfOneOffsets = {107, 105, 109, 117, 123};
const std::vector<std::size_t> kYesIfOneLines = {6, 7, 14, 15, 18};
// Words that show Yes for 0 alone. This is not the plain opposite of the group above: 2 and -1
// give No in both.
const std::vector<std::size_t> kInvertedOffsets = {101, 103, 121};
const std::vector<std::size_t> kInvertedLines = {10, 11, 12};

const std::vector<DosKey> kToFile = {keys::kAltP, OrdinaryKey('n'), OrdinaryKey('F'), OrdinaryKey('x')};

std::string ReportToFile(const std::string& data_file) {
  return ReportFileOf("NODE.DAT", data_file, kToFile, "NODE.TXT");
}

// Each case changes a fresh typical record and names just the lines that should differ. The whole
// page is compared, so a change that spills into another line fails too.
TEST(NodeReport, EveryFieldsDisplayRuleInTheReportFile) {
  // A change to the typical record; the lines (from 1) that then show another value.
  using Row = testing::Case<std::function<void(std::string&)>, std::map<std::size_t, std::string>>;
  // Sets all nine flag words to one value at once and fills in the lines expected for the two
  // groups and for the bell. The value is captured by copy because the change runs after this
  // lambda has returned.
  auto flags = [](int value, const char* yes_if_one, const char* inverted, const char* bell) {
    Row c{[value](std::string& r) {
            for (std::size_t offset : kYesIfOneOffsets) PutInt16(r, offset, value);
            for (std::size_t offset : kInvertedOffsets) PutInt16(r, offset, value);
            PutInt16(r, 115, value);
          },
          {},
          "flags " + std::to_string(value)};
    for (std::size_t n : kYesIfOneLines) c.expected[n] = yes_if_one;
    for (std::size_t n : kInvertedLines) c.expected[n] = inverted;
    c.expected[13] = bell;
    return c;
  };
  auto word = [](std::size_t offset, int value, std::size_t line, std::string text) {
    // Captures by copy for the same reason: references to offset and value would dangle by the
    // time the case runs.
    return Row{[=](std::string& r) { PutInt16(r, offset, value); }, {{line, std::move(text)}},
               "word at " + std::to_string(offset) + " = " + std::to_string(value)};
  };
  const std::vector<Row> cases = {
      {[](std::string&) {}, {}, "typical"},
      flags(0, "No", "Yes", "Off"),
      flags(1, "Yes", "No", "On"),
      flags(2, "No", "No", "Off"),
      flags(-1, "No", "No", "Off"),
      // The rate table, read unsigned; a rate outside it shows its own digits.
      word(97, 0, 3, "0"),
      word(97, 300, 3, "300"),
      word(97, 1200, 3, "1200"),
      word(97, 2400, 3, "2400"),
      word(97, 4800, 3, "4800"),
      word(97, 9600, 3, "9600"),
      word(97, 19200, 3, "19200"),
      word(97, 0xE100, 3, "57600"),
      word(97, 14400, 3, "14400"),
      word(97, 0x8000, 3, "32768"),
      word(97, 0xFFFF, 3, "65535"),
      word(125, 5, 4, " 5"),
      word(125, -3, 4, "-3"),
      word(125, -32768, 4, "-32768"),
      word(99, -1, 1, "-1 "),
      word(119, -32768, 16, "-32768 "),
      word(95, 32767, 17, " 32767 "),
      {[](std::string& r) {
         // Only the first byte is cleared and the old letters stay behind it, so this also shows
         // that a text ends at its first zero byte.
         for (std::size_t offset : {0, 81, 131, 147, 163, 179}) r[offset] = '\0';
       },
       {{2, ""}, {5, ""}, {19, ""}, {20, ""}, {21, ""}, {22, ""}},
       "empty texts"},
      {[](std::string& r) {
         PutTextZ(r, 81, "V42B");
         // Fifteen characters and a closing zero take the 16 bytes from 131 up to the next text at
         // 147.
         PutTextZ(r, 131, std::string(15, 'r'));
         PutTextZ(r, 179, std::string(15, 'h'));
       },
       {{5, "V42B"}, {19, std::string(15, 'r')}, {22, std::string(15, 'h')}},
       "full-width texts"},
  };
  testing::ForEachNamedCase(cases, [](const std::function<void(std::string&)>& change,
                                      const std::map<std::size_t, std::string>& changed_lines) {
    std::string record = TypicalRecord();
    change(record);
    std::vector<ValueLine> lines = kTypicalLines;
    for (const auto& [n, value] : changed_lines) lines[n - 1].second = value;
    // The 256 bytes of Z stand where a second record would be; the expected page has no trace of
    // them, as the report takes the first record alone.
    EXPECT_EQ(ReportToFile(record + std::string(kRecordLength, 'Z')), ExpectedPage(29, kTitle, lines));
  });
}

// An empty or missing NODE.DAT prints as this record of zeros (every_report_test.cpp).
TEST(NodeReport, ARecordOfZeros) {
  EXPECT_EQ(ReportToFile(std::string(256, '\0')), ExpectedPage(29, kTitle, ZeroRecordLines()));
}

TEST(NodeReport, LongInitializationStringInTheFileStaysOnOneLine) {
  std::string record = TypicalRecord();
  PutTextZ(record, 0, std::string(80, 'I'));
  const std::string report = ReportToFile(record);
  // 9 blanks, 27 characters of label and 80 of text make 116, well past a printer's 80 columns. A
  // file has no such limit.
  const std::string line = std::string(9, ' ') + "Initialization String... : " + std::string(80, 'I') + "\r\n";
  EXPECT_EQ(line.size(), 116u + 2);
  // The line end put in front makes the match start at the beginning of a line, and the one at its
  // end rules out a break within the text.
  EXPECT_NE(report.find("\r\n" + line), std::string::npos);
}

// Margin and label take 36 columns, so 44 characters end exactly in column 80 and stay, while 45
// would reach 81 and move to the next line. The port names are taken in either case, and PRN
// prints on the same device as LPT1.
TEST(NodeReport, PrinterPortsHoldEightyCharacters) {
  // The printer line and the initialization string's length; the device printed on and
  // whether the string moves to a line of its own.
  const testing::Case<std::tuple<std::string, std::size_t>, std::tuple<std::string, bool>> cases[] = {
      {{"LPT1", 80}, {"dev-lp0", true}}, {{"lpt2", 80}, {"dev-lp1", true}}, {{"LPT3", 80}, {"dev-lp2", true}},
      {{"PRN", 80}, {"dev-lp0", true}},  {{"LPT1", 45}, {"dev-lp0", true}}, {{"LPT1", 44}, {"dev-lp0", false}},
      {{"plotter", 80}, {"plotter", false}, "a host file has no line width"},
  };
  testing::ForEachCase(cases, [](const std::string& printer_line, std::size_t init_length, const std::string& device,
                                 bool own_line) {
    TempDir dir;
    WriteConfiguration(dir.Path(), dir.Path().string(), printer_line);
    std::string record = TypicalRecord();
    PutTextZ(record, 0, std::string(init_length, 'I'));
    WriteFile(dir / "NODE.DAT", record);
    WriteFile(dir / device, "");
    const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('n'), OrdinaryKey('p'), keys::kEnter});
    // Four keys and the wait at which the script ends.
    EXPECT_EQ(waits.size(), 5u);
    std::vector<ValueLine> lines = kTypicalLines;
    // Moved: the label's line ends after the label, the value starts in column 1.
    lines[1].second = (own_line ? "\r\n" : "") + std::string(init_length, 'I');
    EXPECT_EQ(ReadFile(dir / device), ExpectedPage(29, kTitle, lines));
  });
}

TEST(NodeReport, TwoViewPagesThenTheMenu) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string());
  WriteFile(dir / "NODE.DAT", TypicalRecord());
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('n'), OrdinaryKey('s'), keys::kTab, keys::kDown});
  ASSERT_EQ(waits.size(), 6u);
  EXPECT_EQ(RowText(waits[2], 25), std::string(28, ' ') + kTitle + std::string(29, ' '));
  ExpectViewRows(waits[3], PageRows(kTitle, ValueLinesOf(kTypicalLines, 1, 13)));
  ExpectViewRows(waits[4], PageRows(kTitle, ValueLinesOf(kTypicalLines, 14, 22)));
  ExpectMenuBack(waits[5]);
}

// 40 characters just fit inside the frame, 41 is the first length to be cut, and 80 is the longest
// the field holds before its closing zero. The same 40 must show for all of them.
TEST(NodeReport, LongInitializationStringIsCutAtTheFrameOnScreen) {
  for (const std::size_t length : {40u, 41u, 47u, 80u}) {
    SCOPED_TRACE(length);
    TempDir dir;
    WriteConfiguration(dir.Path(), dir.Path().string());
    std::string record = TypicalRecord();
    PutTextZ(record, 0, std::string(length, 'I'));
    WriteFile(dir / "NODE.DAT", record);
    const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('n'), OrdinaryKey('s'), keys::kF10});
    ASSERT_EQ(waits.size(), 5u);
    std::vector<ValueLine> lines = ValueLinesOf(kTypicalLines, 1, 13);
    lines[1].second = std::string(40, 'I');
    ExpectViewRows(waits[3], PageRows(kTitle, lines));
    EXPECT_EQ(RowText(waits[3], 7, 1, 6), std::string(5, '\xB0') + "\xB3");  // frame and desktop intact
  }
}

}  // namespace
}  // namespace quillmark
