// Report text as UTF-8 for readers other than a printer port: each byte as its glyph, the
// page's line ends and form feeds kept, in whatever pieces the channel hands it on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "host/utf8_text_sink.h"
#include "table_case.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::WriteRecorder;

std::string TextFormOf(const std::vector<std::string>& pieces) {
  Cp437TextForm form;
  std::string text;
  for (const std::string& piece : pieces) form.Append(text, piece);
  form.Finish(text);
  return text;
}

TEST(Cp437TextForm, KeepsLineEndsAndFormFeedsAndGivesEveryOtherByteItsGlyph) {
  // The pieces handed on one by one; the text they make.
  const testing::Case<std::vector<std::string>, std::string> cases[] = {
      {{"J\x81rgen Stra\xE1" "e\r\n"}, "Jürgen Straße\r\n"},
      {{std::string("09-02-58\0\x01", 10) + "\r\n"}, "09-02-58 ☺\r\n", "NUL as a blank"},
      {{"\xC9\xCD\xBB\r\n\xC8\xCD\xBC\r\n"}, "╔═╗\r\n╚═╝\r\n"},
      {{"\f\r\n"}, "\f\r\n"},
      {{"a\rb\nc\r"}, "a♪b◙c♪", "lone CRs and LFs are data, not line ends"},
      {{"\t\x1B[2J"}, "○←[2J", "no control byte survives"},
      {{"line\r", "\nnext\r", "", "\n"}, "line\r\nnext\r\n", "a line end split between pieces"},
      {{"line\r", "x"}, "line♪x"},
      {{"\r", "\r", "\n"}, "♪\r\n"},
      // A value's bytes after the channel's mark (DLE) are glyphs, whatever they are.
      {{"Ann\x10\f\x10\r\nBob\x10\x10\f\r\n"}, "Ann♀♪◙Bob►\f\r\n", "marked value bytes"},
      {{"Ann\x10", "\r", "\n"}, "Ann♪◙", "a mark split from its byte"},
      {{"Ann\x10"}, "Ann►", "a mark at the end is a glyph itself"},
      {{}, ""},
  };
  testing::ForEachCase(cases, [](const std::vector<std::string>& pieces, const std::string& text) {
    EXPECT_EQ(TextFormOf(pieces), text);
  });
}

// The channel hands the text on wherever its buffer fills: every split gives the same text.
TEST(Cp437TextForm, GivesTheSameTextHoweverTheBytesAreSplit) {
  const std::string bytes = std::string("a\r\n\r\r\n\n\f\r\n\0\x81\r", 13);
  const std::string whole = TextFormOf({bytes});
  for (std::size_t first = 0; first <= bytes.size(); ++first) {
    for (std::size_t second = first; second <= bytes.size(); ++second) {
      EXPECT_EQ(TextFormOf({bytes.substr(0, first), bytes.substr(first, second - first), bytes.substr(second)}), whole)
          << first << " " << second;
    }
  }
  EXPECT_EQ(whole, "a\r\n♪\r\n◙\f\r\n ü♪");
}

TEST(Cp437TextForm, AgreesWithTheGlyphTableForEveryOtherByte) {
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\f') continue;
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(TextFormOf({one}), Cp437ToUtf8(one)) << byte;
  }
}

TEST(Utf8TextSink, HandsOnEachWriteConvertedAndAWaitingCarriageReturnAtTheClose) {
  std::vector<std::string> writes;
  auto sink = AsUtf8Text(std::make_unique<WriteRecorder>(writes));
  sink->Write("M\x81hle\r\n\f\r");
  sink->Write("\nend\r");
  sink->Close();
  const std::vector<std::string> expected = {"Mühle\r\n\f", "\r\nend", "♪", "<closed>"};
  EXPECT_EQ(writes, expected);
}

// For a spooler, whose text filter starts a sheet at a form feed: the line end right after
// each form feed is left out, in whatever pieces it comes, so each sheet begins with its
// first line and none is blank after the last page; any other line end stays.
TEST(Utf8TextSink, APrintJobDropsTheLineEndAfterEachFormFeed) {
  // The writes; the job the spooler is given.
  const testing::Case<std::vector<std::string>, std::string> cases[] = {
      {{"page 1\r\n\f\r\n", "page 2\r\n\f\r\n"}, "page 1\r\n\fpage 2\r\n\f"},
      {{"page\r\n\f", "\r\n"}, "page\r\n\f"},
      {{"page\r\n\f\r", "\nnext\r\n"}, "page\r\n\fnext\r\n", "the line end split after its CR"},
      {{"page\r\n\f\r\n", "", "\r\n"}, "page\r\n\f\r\n", "a blank line after it is text"},
      {{"one\f\r\ntwo\f\r\n\f\r\nfour\r\n"}, "one\ftwo\f\ffour\r\n", "several in one write"},
      {{"table\r\n"}, "table\r\n"},
      {{"page\r\n\f\r\n\r"}, "page\r\n\f♪"},
  };
  testing::ForEachCase(cases, [](const std::vector<std::string>& texts, const std::string& job) {
    std::vector<std::string> writes;
    auto sink = AsUtf8PrintJob(std::make_unique<WriteRecorder>(writes));
    for (const std::string& text : texts) sink->Write(text);
    sink->Close();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), "<closed>");
    writes.pop_back();
    EXPECT_EQ(testing::Joined(writes), job);
  });
}

// The watcher the channel sets reaches the output that does the waiting.
TEST(Utf8TextSink, PassesTheWatcherOn) {
  class Output : public OutputSink {
   public:
    void Write(std::string_view) override { watched = &Watcher(); }
    void Close() override {}
    OutputWatcher* watched = nullptr;
  };
  PatientWatcher watcher;
  auto output = std::make_unique<Output>();
  Output& inner = *output;
  auto sink = AsUtf8Text(std::move(output));
  sink->SetWatcher(&watcher);
  sink->Write("x");
  EXPECT_EQ(inner.watched, &watcher);
}

}  // namespace
}  // namespace quillmark
