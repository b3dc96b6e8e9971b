// When the report channel's text reaches the output: when its buffer is full and at the
// end of the report; and never a part of a page that a fault ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "write_recorder.h"
#include "base/runtime_fault.h"
#include "host/held_text.h"
#include "host/output_sink.h"
#include "host/report_file.h"
#include "session/report_channel.h"
#include "support/scratch_files.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::Joined;
using testing::WriteRecorder;

// Runs a real report channel over a recorder that keeps each write to the output as one string,
// with "<closed>" as the entry for its closing. Tests therefore check the number of entries as
// well as their bytes: the count shows when the channel let text go, the contents show what went.
// Faults are thrown by hand inside a page scope, so unwinding does the taking back, and a console
// that copies the output at the moment it is called covers the waits and the screen.
struct RecordedChannel {
  // Must stay declared before the channel: the recorder writes into it, and the channel, destroyed
  // first, may still deliver text then.
  std::vector<std::string> writes;
  ReportChannel channel{std::make_unique<WriteRecorder>(writes), 0};
};

// A line of `length` bytes, the line end included.
void WriteLineOfLength(ReportChannel& channel, std::size_t length, char fill = 'x') {
  // Two bytes go to the line end, so a length of 100 makes an item of 98; below 2 the unsigned
  // subtraction would wrap. Column 1 adds no blanks.
  channel.WriteLine(1, {std::string(length - 2, fill)});
}

TEST(ReportChannelFlush, NothingLeavesBeforeAFlushPointAndThenAllInOnePiece) {
  RecordedChannel out;
  out.channel.WriteLine(10, {"Label : ", "value"});
  out.channel.WriteLine(18, {"a second line"});
  EXPECT_TRUE(out.writes.empty());
  out.channel.Flush();
  ASSERT_EQ(out.writes.size(), 1u);
  EXPECT_EQ(out.writes[0].substr(0, 24), std::string(9, ' ') + "Label : value\r\n");
  out.channel.Flush();  // nothing new: no write at all
  EXPECT_EQ(out.writes.size(), 1u);
}

TEST(ReportChannelFlush, AFullBufferGoesOutWholeAndTheRestAtTheEnd) {
  RecordedChannel out;
  constexpr std::size_t kLine = 100;
  // Five lines more than the buffer holds: enough to force one write, with the rest left for
  // Close.
  const std::size_t lines = ReportChannel::kBufferSize / kLine + 5;
  for (std::size_t i = 0; i < lines; ++i) WriteLineOfLength(out.channel, kLine, static_cast<char>('a' + i % 26));
  ASSERT_EQ(out.writes.size(), 1u) << "the buffer filled once";
  EXPECT_EQ(out.writes[0].size(), ReportChannel::kBufferSize / kLine * kLine) << "whole lines that fitted";
  out.channel.Close();  // the end of the report
  ASSERT_EQ(out.writes.size(), 3u);
  EXPECT_EQ(out.writes.back(), "<closed>");
  std::string expected;
  for (std::size_t i = 0; i < lines; ++i) expected += std::string(kLine - 2, static_cast<char>('a' + i % 26)) + "\r\n";
  // Takes off the "<closed>" entry so that only report text is compared.
  out.writes.pop_back();
  EXPECT_EQ(Joined(out.writes), expected);
}

TEST(ReportChannelFlush, AChannelDroppedUnclosedStillDeliversItsText) {
  std::vector<std::string> writes;
  {
    ReportChannel channel(std::make_unique<WriteRecorder>(writes), 0);
    channel.WriteText("last page");
  }
  // Checked after the inner scope, because the channel's destructor does the delivering.
  EXPECT_EQ(writes, (std::vector<std::string>{"last page", "<closed>"}));
}

TEST(ReportChannelFlush, APageAFaultEndedIsTakenBackWhole) {
  RecordedChannel out;
  {
    ReportChannel::PageScope page(out.channel);
    out.channel.WriteLine(10, {"whole page"});
  }
  try {
    ReportChannel::PageScope page(out.channel);
    out.channel.WriteLine(10, {"half"});
    out.channel.WriteText("of a page");
    throw RuntimeFault("a text field without its NUL");
  } catch (const RuntimeFault&) {
  }
  // The column goes back along with the text: the page began at column 1, while "half" and "of a
  // page" had moved it on.
  EXPECT_EQ(out.channel.Column(), 1);
  out.channel.Close();
  EXPECT_EQ(out.writes, (std::vector<std::string>{std::string(9, ' ') + "whole page\r\n", "<closed>"}));
}

TEST(ReportChannelFlush, AFullBufferHoldsAnOpenPageBack) {
  RecordedChannel out;
  constexpr std::size_t kLine = 1000;
  // Leaves room for at least 1000 but fewer than 2000 bytes, so the page's first line still fits
  // and its second does not.
  const std::size_t before_page = ReportChannel::kBufferSize / kLine - 1;
  for (std::size_t i = 0; i < before_page; ++i) WriteLineOfLength(out.channel, kLine, 'a');
  try {
    ReportChannel::PageScope page(out.channel);
    for (int i = 0; i < 3; ++i) WriteLineOfLength(out.channel, kLine, 'p');  // crosses the buffer's end
    ASSERT_EQ(out.writes.size(), 1u);
    std::string lines_before;
    for (std::size_t i = 0; i < before_page; ++i) lines_before += std::string(kLine - 2, 'a') + "\r\n";
    EXPECT_EQ(out.writes[0], lines_before) << "the page held back";
    throw RuntimeFault("damaged");
  } catch (const RuntimeFault&) {
  }
  out.channel.Close();
  // The earlier lines and "<closed>"; a third entry would be page text that got out.
  EXPECT_EQ(out.writes.size(), 2u) << "nothing of the page followed";
}

// A report file is written by a thread of its own, a full block (of the background size)
// while the next is formed in the block written before, the open page carried over to it:
// the file ends up with every whole page in order and nothing of the pages a fault ended,
// a page longer than the block included.
TEST(ReportChannelFlush, AReportFileGetsEveryWholePageInOrder) {
  const support::TempDir dir;
  std::string expected;
  {
    ReportChannel channel(CreateReportFile(dir.Path() / "REPORT.TXT", {}, {}, ReportFileEnd::kKeptOnlyWhenWhole), 0);
    for (int page = 0; page < 3000; ++page) {
      const bool fails = page % 2 == 1;
      const std::size_t lines = page == 400 ? HeldText::kBackgroundBlockBytes / 500 + 40 : 3 + page % 29;
      std::string text;
      try {
        ReportChannel::PageScope scope(channel);
        for (std::size_t line = 0; line < lines; ++line) {
          const std::size_t length = 40 + (page * 37 + line * 11) % 900;
          const auto fill = static_cast<char>('a' + (page + line) % 26);
          WriteLineOfLength(channel, length, fill);
          text += std::string(length - 2, fill) + "\r\n";
          if (fails && line == lines / 2) throw RuntimeFault("damaged");
        }
        channel.FormFeed();
        channel.EndLine();
        text += "\f\r\n";
      } catch (const RuntimeFault&) {
        continue;
      }
      expected += text;
    }
    channel.Close();
  }
  ASSERT_GT(expected.size(), 4 * HeldText::kBackgroundBlockBytes);
  EXPECT_TRUE(support::ReadFile(dir.Path() / "REPORT.TXT") == expected);
}

}  // namespace
}  // namespace quillmark
