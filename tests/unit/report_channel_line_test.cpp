// The report channel's whole lines and items formed in place: the bytes are those of
// moving to the column, writing each item and ending the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "write_recorder.h"
#include "host/output_sink.h"
#include "session/report_channel.h"

namespace quillmark {
namespace {

using testing::Joined;
using testing::WriteRecorder;

// Compares two quick ways of writing a line with a plain reference, byte for byte. Each case is
// played on two fresh channels of the same width: one through WriteLine or WriteFormed, the other
// through ItemByItem, which moves to the column, writes each item and ends the line. The expected
// bytes are thus never spelled out, except in the last test, which uses literal text and so does
// not depend on the reference.
struct LineCase {
  const char* name;
  int line_width;
  std::string_view already_written;  // on the line before WriteLine
  int column;
  // Only views an array that the braces of the case table keep alive as long as the table; giving
  // this struct a constructor would end that array's life too early.
  std::initializer_list<std::string_view> items;
};

// The same text through the item-by-item calls, the reference for WriteLine.
std::string ItemByItem(const LineCase& c) {
  std::vector<std::string> writes;
  ReportChannel channel(std::make_unique<WriteRecorder>(writes), c.line_width);
  channel.WriteText(c.already_written);
  channel.MoveToColumn(c.column);
  for (const std::string_view item : c.items) channel.WriteText(item);
  channel.EndLine();
  channel.Flush();
  return Joined(writes);
}

TEST(ReportChannelLine, SameBytesAsItemByItem) {
  // Must outlive the table, whose items are views into it.
  const std::string long_item(100, 'p');
  // In the exact fit, column 37 means 36 blanks, and 36 + 44 = 80. In the cases past the column,
  // 12 characters leave the channel at column 13, beyond 5, so a new line comes first.
  const LineCase cases[] = {
      {"label and value", 0, "", 10, {"Label : ", "value"}},
      {"already at the column", 0, "123456789", 10, {"x"}},
      {"past the column: a new line first", 0, "1234567890ab", 5, {"x"}},
      {"more blanks than one run", 0, "", 200, {"x"}},
      {"no items", 0, "", 3, {}},
      {"printer: a long value moves to a new line", 80, "", 10, {"Path : ", long_item}},
      {"printer: past the column", 80, "1234567890ab", 5, {"a", "b"}},
      {"printer: fits exactly", 80, "", 37, {std::string_view(long_item).substr(0, 44)}},
  };
  for (const LineCase& c : cases) {
    std::vector<std::string> writes;
    ReportChannel channel(std::make_unique<WriteRecorder>(writes), c.line_width);
    channel.WriteText(c.already_written);
    channel.WriteLine(c.column, c.items);
    // A finished line leaves the channel at column 1, whatever wrapping happened on the way.
    EXPECT_EQ(channel.Column(), 1) << c.name;
    channel.Flush();
    EXPECT_EQ(Joined(writes), ItemByItem(c)) << c.name;
  }
}

// The same line with every item formed in place in the channel's buffer.
TEST(ReportChannelLine, ItemsFormedInPlaceFollowTheSameRules) {
  const std::string long_item(100, 'p');
  const LineCase cases[] = {
      {"label and value", 0, "", 10, {"Label : ", "value"}},
      {"past the column", 0, "1234567890ab", 5, {"x"}},
      {"printer: a long value moves to a new line", 80, "", 10, {"Path : ", long_item}},
      {"printer: past the column", 80, "1234567890ab", 5, {"a", "b"}},
      {"printer: fits exactly", 80, "", 37, {std::string_view(long_item).substr(0, 44)}},
      {"printer: after a full line", 80, std::string_view(long_item).substr(0, 80), 1, {"x"}},
  };
  for (const LineCase& c : cases) {
    std::vector<std::string> writes;
    ReportChannel channel(std::make_unique<WriteRecorder>(writes), c.line_width);
    channel.WriteText(c.already_written);
    channel.MoveToColumn(c.column);
    for (const std::string_view item : c.items) {
      // Asks for 7 bytes more than it fills; the returned end tells the true length. Wrapping must
      // go by that length: in the exact fit 44 columns are left and 51 bytes are asked for, yet
      // the item has to stay on its line.
      channel.WriteFormed(item.size() + 7, [item](char* at) { return std::copy(item.begin(), item.end(), at); });
    }
    channel.EndLine();
    channel.Flush();
    EXPECT_EQ(Joined(writes), ItemByItem(c)) << c.name;
  }
}

TEST(ReportChannelLine, LinesFollowOneAnother) {
  std::vector<std::string> writes;
  ReportChannel channel(std::make_unique<WriteRecorder>(writes), 0);
  channel.WriteLine(3, {"one"});
  channel.WriteLine(1, {"two", "2"});
  channel.WriteText("x");
  channel.WriteLine(2, {"three"});
  channel.Flush();
  // The "x" leaves the channel at column 2, just where the third line starts, so neither blanks
  // nor a new line come between.
  EXPECT_EQ(Joined(writes), "  one\r\ntwo2\r\nxthree\r\n");
}

}  // namespace
}  // namespace quillmark
