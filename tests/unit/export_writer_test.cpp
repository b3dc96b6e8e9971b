// The export forms and the code page conversion they rely on, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/runtime_fault.h"
#include "batch/export_writer.h"
#include "test_support.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::Case;
using testing::ForEachCase;
using testing::Joined;
using testing::WriteRecorder;

// Pins the export's text from the inside out: first the glyph each code page 437 byte becomes,
// then one CSV field with its quotes and formula guard, then whole outputs in each text form.
// Written drives a writer in the order used throughout, Begin with the columns, Write for each row
// and Finish, and joins what the sink recorded, so the tests don't depend on how the output is
// split into writes. The sample records hold one value for each of kColumns, in the same order.
TEST(Cp437ToUtf8, GivesEachByteItsGlyph) {
  const Case<std::string, std::string> cases[] = {
      {"M\x81ller", "Müller"},
      {"Stra\xE1" "e", "Straße"},
      {"\x01\x0D\x0A", "☺♪◙", "control bytes are glyphs, never line ends"},
      {"\x7F\xB0\xC9\xFF", "⌂░╔\u00A0"},
      {"plain, \"quoted\"", "plain, \"quoted\""},
  };
  ForEachCase(cases, [](const std::string& bytes, const std::string& utf8) { EXPECT_EQ(Cp437ToUtf8(bytes), utf8); });
}

TEST(Cp437ToUtf8, EveryByteComesBackThroughTheSameTable) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    // Decode the one character again and look it up in the glyph table.
    char32_t character = 0;
    // Where char is signed, a lead byte such as 0xC3 would be negative and pass for one below
    // 0x80, so it is made unsigned first.
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
      ASSERT_EQ(utf8.size(), 1u);
      character = lead;
    } else if (lead < 0xE0) {
      ASSERT_EQ(utf8.size(), 2u);
      // The lead byte gives its low five bits and the second byte six. Byte 0x81 becomes ü, the
      // bytes C3 BC: 3 << 6 is 0xC0, and with 0x3C that makes U+00FC.
      character = ((lead & 0x1F) << 6) | (utf8[1] & 0x3F);
    } else {
      ASSERT_EQ(utf8.size(), 3u);
      // Four bits, then six and six. Byte 1 becomes ☺, the bytes E2 98 BA, which gives 0x2000 |
      // 0x600 | 0x3A, or U+263A.
      character = ((lead & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
    }
    EXPECT_EQ(UnicodeToCp437(character), byte);
  }
}

TEST(CsvText, QuotesWhatMustBeQuotedAndGuardsWhatLooksLikeAFormula) {
  const Case<std::string, std::string> cases[] = {
      {"Boston MA", "Boston MA"},
      {"", ""},
      {"Boston, MA", "\"Boston, MA\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "two\xE2\x99\xAA\xE2\x97\x99lines"},  // CR and LF are glyphs: no line end
      {"\"", "\"\"\"\""},
      {"M\x81ller", "Müller"},
      // A spreadsheet would run these; the leading ' makes them shown texts.
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"+1 555", "'+1 555"},
      {"-5", "'-5"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "\xE2\x97\x8B=1"},  // a tab byte is the glyph ○, which no spreadsheet runs
      {"a=b", "a=b"},
      // Blanks and no-break spaces (byte 255) are trimmed by some spreadsheets: the guard
      // goes before them.
      {" =1+1", "' =1+1"},
      {"\xFF=1+1", "'\xC2\xA0=1+1"},
      {" \xFF  @SUM(A1)", "' \xC2\xA0  @SUM(A1)"},
      {"   ", "   "},
      {" a=b", " a=b"},
      {"\xFF\t=1", "\xC2\xA0\xE2\x97\x8B=1"},
  };
  ForEachCase(cases, [](const std::string& text, const std::string& field) {
    std::string line;
    AppendCsvText(line, text);
    EXPECT_EQ(line, field);
  });
  // Without the guard, for a program that reads the CSV: the texts as they are, still quoted.
  const Case<std::string, std::string> unguarded[] = {
      {"+44 2079460", "+44 2079460"},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"-M\x81ller", "-Müller"},
  };
  ForEachCase(unguarded, [](const std::string& text, const std::string& field) {
    std::string line;
    AppendCsvText(line, text, false);
    EXPECT_EQ(line, field);
  });
  for (const std::string_view utf8 : {"=", "+", "-", "@", "\t", "\r"}) EXPECT_TRUE(LooksLikeAFormula(utf8)) << utf8;
  for (const std::string_view utf8 : {" =1", "\xC2\xA0+1", " \xC2\xA0 -1"}) EXPECT_TRUE(LooksLikeAFormula(utf8)) << utf8;
  EXPECT_FALSE(LooksLikeAFormula("1-2"));
  EXPECT_FALSE(LooksLikeAFormula(" 1-2"));
}

const std::vector<ColumnHead> kColumns = {
    {"Record", ColumnType::kInteger, true},
    {"UserName", ColumnType::kText},
    {"SecurityLevel", ColumnType::kInteger},
    {"LockedOut", ColumnType::kBoolean},
    {"BirthDate", ColumnType::kDate},
};
// The name holds a comma, quotes and a byte above 0x7F, so this one row tests quoting, escaping
// and conversion together.
const std::vector<ExportValue> kRecord = {ExportValue::Number(1), ExportValue::Text("Pell, \"Gordon\" \xE1"),
                                          ExportValue::Number(-12), ExportValue::Flag(true),
                                          ExportValue::Text("1958-09-02")};
// The empty text and the null tell the forms apart: CSV writes nothing for either, JSON writes ""
// and null.
const std::vector<ExportValue> kEmptyRecord = {ExportValue::Number(2), ExportValue::Text(""), ExportValue::Number(0),
                                               ExportValue::Flag(false), ExportValue()};

std::string Written(ExportFormat format, std::span<const std::vector<ExportValue>> rows, TextExportOptions options = {}) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  auto writer = MakeTextExportWriter(format, sink, options);
  writer->Begin(kColumns);
  for (const auto& row : rows) writer->Write(row);
  // The output is read only after this call, since JSON's closing bracket can't be written until
  // the last row is known.
  writer->Finish();
  return Joined(writes);
}

TEST(ExportWriter, CsvHasAHeaderRowAndCrLfLinesAndEmptyFieldsForNull) {
  const std::vector<ExportValue> rows[] = {kRecord, kEmptyRecord};
  // The -12 has no ' before it although the text "-5" would get one: the guard is for texts, not
  // for numbers.
  EXPECT_EQ(Written(ExportFormat::kCsv, rows),
            "Record,UserName,SecurityLevel,LockedOut,BirthDate\r\n"
            "1,\"Pell, \"\"Gordon\"\" ß\",-12,true,1958-09-02\r\n"
            "2,,0,false,\r\n");
  EXPECT_EQ(Written(ExportFormat::kCsv, rows, {.csv_header = false}),
            "1,\"Pell, \"\"Gordon\"\" ß\",-12,true,1958-09-02\r\n"
            "2,,0,false,\r\n");
}

TEST(ExportWriter, JsonLinesHaveOneObjectARecordInColumnOrder) {
  const std::vector<ExportValue> rows[] = {kRecord, kEmptyRecord};
  EXPECT_EQ(Written(ExportFormat::kJsonLines, rows),
            R"({"Record":1,"UserName":"Pell, \"Gordon\" ß","SecurityLevel":-12,"LockedOut":true,"BirthDate":"1958-09-02"})"
            "\n"
            R"({"Record":2,"UserName":"","SecurityLevel":0,"LockedOut":false,"BirthDate":null})"
            "\n");
}

TEST(ExportWriter, JsonIsOneArrayOfTheSameObjects) {
  const std::vector<ExportValue> rows[] = {kEmptyRecord, kEmptyRecord};
  const std::string object = R"({"Record":2,"UserName":"","SecurityLevel":0,"LockedOut":false,"BirthDate":null})";
  EXPECT_EQ(Written(ExportFormat::kJson, rows), "[\n" + object + ",\n" + object + "\n]\n");
  // Without rows the output is still a complete JSON array.
  EXPECT_EQ(Written(ExportFormat::kJson, {}), "[]\n");
}

TEST(ExportWriter, EveryFormRefusesARowOfAnotherWidthBeforeWritingIt) {
  for (const ExportFormat format : {ExportFormat::kCsv, ExportFormat::kJsonLines, ExportFormat::kJson}) {
    std::vector<std::string> writes;
    WriteRecorder sink(writes);
    auto writer = MakeTextExportWriter(format, sink, {.csv_header = false});
    writer->Begin(kColumns);
    // One value short, and all of them 1, so any part of the row that got out would leave a '1' in
    // the output. The header is off and the column names have no digits, so nothing else can put
    // one there.
    const std::vector<ExportValue> short_row(kColumns.size() - 1, ExportValue::Number(1));
    EXPECT_THROW(writer->Write(short_row), RuntimeFault);
    writer->Finish();
    EXPECT_EQ(Joined(writes).find('1'), std::string::npos) << static_cast<int>(format);
  }
}

}  // namespace
}  // namespace quillmark
