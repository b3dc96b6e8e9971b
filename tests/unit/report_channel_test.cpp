// The report channel: text items, line ends, columns, numbers, the banner line, the
// 80-character lines of the printer ports, and faults of the output under it.
#include <gtest/gtest.h>

#include <tuple>

#include "host/output_sink.h"
#include "host/report_file.h"
#include "host/utf8_text_sink.h"
#include "base/number_text.h"
#include "base/runtime_fault.h"
#include "session/report_channel.h"
#include "test_support.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::Joined;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::WriteRecorder;

struct Channel {
  explicit Channel(int line_width, int failing_write = 0)
      : channel(std::make_unique<WriteRecorder>(writes, failing_write), line_width) {}
  // Everything written so far, through the channel's flush.
  std::string Text() {
    channel.Flush();
    return Joined(writes);
  }
  std::vector<std::string> writes;  // what reached the output
  ReportChannel channel;
};

TEST(ReportChannel, TextsLineEndsColumnsAndNumbers) {
  Channel out(0);
  ReportChannel& channel = out.channel;
  channel.WriteText("ab");
  EXPECT_EQ(channel.Column(), 3);
  channel.EndLine();
  EXPECT_EQ(channel.Column(), 1);
  channel.MoveToColumn(10);  // 9 blanks
  channel.MoveToColumn(10);  // already there: nothing
  channel.WriteText("x");
  channel.MoveToColumn(5);   // past it: a new line first
  channel.WriteText(NumberText(1234));
  channel.WriteText(NumberText(-7));
  channel.WriteText(NumberText(0));
  channel.EndLine();
  channel.WriteText("");
  channel.EndLine();
  EXPECT_EQ(out.Text(), "ab\r\n         x\r\n     1234 -7  0 \r\n\r\n");
}

// Over an output of UTF-8 glyphs, a value's CR, LF and FF (and DLE, the mark) reach it as
// glyphs, whether written, formed in place or broken over printer lines; only the
// channel's own line ends and form feeds stay controls. Over any other output the bytes
// are as they were.
TEST(ReportChannel, ValueControlsAreGlyphsOverAGlyphOutput) {
  const std::string value = "Ann\f\r\nBob\x10";
  const auto write_report = [&](ReportChannel& channel) {
    channel.WriteText(value);
    channel.EndLine();
    channel.WriteFormed(value.size(), [&](char* at) { return std::copy(value.begin(), value.end(), at); });
    channel.FormFeed();
    channel.EndLine();
  };
  for (const int line_width : {0, 80, 5}) {
    SCOPED_TRACE(line_width);
    std::vector<std::string> writes;
    ReportChannel glyphs(AsUtf8Text(std::make_unique<WriteRecorder>(writes)), line_width);
    EXPECT_TRUE(glyphs.MarksValues());
    write_report(glyphs);
    glyphs.Close();
    const std::string text = Joined(writes);
    if (line_width == 5) {
      EXPECT_EQ(text, "Ann♀♪\r\n◙Bob►\r\nAnn♀♪\r\n◙Bob►\f\r\n");
    } else {
      EXPECT_EQ(text, "Ann♀♪◙Bob►\r\nAnn♀♪◙Bob►\f\r\n");
    }
  }
  Channel bytes(0);
  EXPECT_FALSE(bytes.channel.MarksValues());
  write_report(bytes.channel);
  EXPECT_EQ(bytes.Text(), value + "\r\n" + value + "\f\r\n");
}

TEST(ReportChannel, PrinterLinesHoldEightyCharacters) {
  // The line width, the start column and the item's length; what is written after the
  // blanks that reach the start column ('i' stands for the item).
  const std::string i80(80, 'i');
  const testing::Case<std::tuple<int, int, std::size_t>, std::string> cases[] = {
      {{80, 37, 44}, std::string(44, 'i'), "fits exactly"},
      {{80, 37, 45}, "\r\n" + std::string(45, 'i'), "one too many moves"},
      {{80, 1, 80}, i80, "a whole line from column 1"},
      {{80, 1, 81}, i80 + "\r\ni", "longer than a line from column 1"},
      {{80, 1, 200}, i80 + "\r\n" + i80 + "\r\n" + std::string(40, 'i'), "broken every 80"},
      {{80, 10, 170}, "\r\n" + i80 + "\r\n" + i80 + "\r\n" + std::string(10, 'i'), "moved, then broken"},
      {{0, 37, 200}, std::string(200, 'i'), "a report file has no width"},
  };
  testing::ForEachCase(cases, [](int line_width, int start_column, std::size_t item_length,
                                 const std::string& expected) {
    Channel out(line_width);
    out.channel.MoveToColumn(start_column);
    out.channel.WriteText(std::string(item_length, 'i'));
    EXPECT_EQ(out.Text(), std::string(static_cast<std::size_t>(start_column - 1), ' ') + expected);
  });
}

TEST(ReportChannel, ItemsAfterAFullLineAndNumbersMoveWhole) {
  Channel out(80);
  out.channel.WriteText(std::string(80, 'a'));
  out.channel.WriteText("b");  // column 81: nothing fits any more
  out.channel.MoveToColumn(76);
  out.channel.WriteText(NumberText(123456));  // " 123456 " needs 8 columns, 5 are left
  EXPECT_EQ(out.Text(), std::string(80, 'a') + "\r\nb" + std::string(74, ' ') + "\r\n 123456 ");
}

TEST(ReportChannel, FailedWriteIsAFaultAndEarlierTextStays) {
  Channel out(0, 2);
  out.channel.WriteText("one");
  out.channel.EndLine();
  out.channel.Flush();
  out.channel.WriteText("two");
  EXPECT_THROW(out.channel.Flush(), RuntimeFault);
  EXPECT_EQ(out.writes, std::vector<std::string>{"one\r\n"});
  // What the failed write held is not tried again: the report ends without it.
  out.channel.Close();
  EXPECT_EQ(out.writes, (std::vector<std::string>{"one\r\n", "<closed>"}));
}

TEST(ReportChannel, ReportFileFaults) {
  TempDir dir;
  // A full disk: the fault comes at the latest when the channel closes.
  ReportChannel full(CreateReportFile("/dev/full"), 0);
  full.WriteText("text");
  EXPECT_THROW(full.Close(), RuntimeFault);
  full.Close();  // closing again is harmless

  std::filesystem::create_directory(dir / "SYSTEM.TXT");
  EXPECT_THROW(CreateReportFile(dir / "SYSTEM.TXT"), RuntimeFault);
  EXPECT_THROW(CreateReportFile(dir / "missing" / "SYSTEM.TXT"), RuntimeFault);

  WriteFile(dir / "OLD.TXT", "old and long contents");
  ReportChannel replaced(CreateReportFile(dir / "OLD.TXT"), 0);
  replaced.WriteText("new");
  replaced.EndLine();
  replaced.Close();
  EXPECT_EQ(ReadFile(dir / "OLD.TXT"), "new\r\n");
}

}  // namespace
}  // namespace quillmark
