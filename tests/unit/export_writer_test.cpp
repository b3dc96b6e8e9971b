// The export forms and the code page conversion they rely on, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "batch/export_writer.h"
#include "test_support.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::Case;
using testing::ForEachCase;
using testing::Joined;
using testing::WriteRecorder;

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
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
      ASSERT_EQ(utf8.size(), 1u);
      character = lead;
    } else if (lead < 0xE0) {
      ASSERT_EQ(utf8.size(), 2u);
      character = ((lead & 0x1F) << 6) | (utf8[1] & 0x3F);
    } else {
      ASSERT_EQ(utf8.size(), 3u);
      character = ((lead & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
    }
    EXPECT_EQ(UnicodeToCp437(character), byte);
  }
}

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
  const Case<std::string, std::string> cases[] = {
      {"Boston MA", "Boston MA"},
      {"", ""},
      {"Boston, MA", "\"Boston, MA\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"\"", "\"\"\"\""},
  };
  ForEachCase(cases, [](const std::string& text, const std::string& field) {
    std::string line;
    AppendCsvField(line, text);
    EXPECT_EQ(line, field);
  });
}

const std::vector<std::string_view> kNames = {"UserName", "SecurityLevel", "LockedOut"};
const std::vector<ExportValue> kRecord = {ExportValue::Text("Pell, \"Gordon\" ß"), ExportValue::Number(-12),
                                          ExportValue::Flag(true)};

TEST(ExportWriter, CsvHasAHeaderRowAndCrLfLines) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  auto writer = MakeExportWriter(ExportFormat::kCsv, sink);
  writer->Begin(kNames);
  writer->Write(kRecord);
  writer->Write(std::vector<ExportValue>{ExportValue::Text(""), ExportValue::Number(0), ExportValue::Flag(false)});
  writer->Finish();
  EXPECT_EQ(Joined(writes),
            "UserName,SecurityLevel,LockedOut\r\n"
            "\"Pell, \"\"Gordon\"\" ß\",-12,true\r\n"
            ",0,false\r\n");
}

TEST(ExportWriter, JsonLinesHaveOneObjectARecordInFieldOrder) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  auto writer = MakeExportWriter(ExportFormat::kJsonLines, sink);
  writer->Begin(kNames);
  writer->Write(kRecord);
  writer->Write(kRecord);
  writer->Finish();
  const std::string line = R"({"UserName":"Pell, \"Gordon\" ß","SecurityLevel":-12,"LockedOut":true})"
                           "\n";
  EXPECT_EQ(Joined(writes), line + line);
}

}  // namespace
}  // namespace quillmark
