// The comma-separated value reader behind the daily-limits table.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/runtime_fault.h"
#include "host/text_reader.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Reads every value until the end; `faulted` tells whether a value was asked for past it.
struct ReadResult {
  std::vector<std::string> values;
  bool faulted = false;
};

ReadResult ReadAll(const std::string& content, std::size_t values_wanted, std::size_t buffer_size) {
  TempDir dir;
  WriteFile(dir / "table.dat", content);
  CommaValueReader reader(UniqueFd(::open((dir / "table.dat").c_str(), O_RDONLY)), buffer_size);
  ReadResult result;
  try {
    // Whole rows of `values_wanted` values while anything is left, as the table is read.
    while (!reader.AtEnd()) {
      for (std::size_t i = 0; i < values_wanted; ++i) result.values.push_back(reader.ReadValue());
    }
  } catch (const RuntimeFault&) {
    result.faulted = true;
  }
  return result;
}

TEST(CommaValueReader, ValuesAcrossEveryBufferBoundary) {
  // The file and its values per row; the values read and whether the reader faulted.
  const testing::Case<std::tuple<std::string, std::size_t>, std::tuple<std::vector<std::string>, bool>> cases[] = {
      {{"10,60,0,60,0,0\r\n20,90,3,45,10,500000\r\n", 6},
       {{"10", "60", "0", "60", "0", "0", "20", "90", "3", "45", "10", "500000"}, false},
       "plain rows"},
      {{"1,2\r\n3,4", 2}, {{"1", "2", "3", "4"}, false}, "last line without its end"},
      {{"  a b  ,   c\r\n", 2}, {{"a b", "c"}, false}, "blanks around dropped, inside kept"},
      {{"\" x, y \" , \"z\"\r\n", 2}, {{" x, y ", "z"}, false}, "quoted values hold commas and blanks"},
      {{"\"a,b\"  \r\nc,d\r\n", 3}, {{"a,b", "c", "d"}, false}, "quoted value at a line end"},
      {{"\"a\r\nb\n\",c\r\n", 2}, {{"a\r\nb", "c"}, false}, "a quoted value holds a line end"},
      {{"ab\"c,d\r\n", 2}, {{"ab\"c", "d"}, false}, "quote inside an unquoted value stays"},
      {{",,\r\n", 3}, {{"", "", ""}, false}, "empty values"},
      {{"1,2\n3,4\r\n", 3}, {{"1", "23", "4"}, false}, "only CR ends a line: a lone LF is dropped"},
      {{"1\r\n\n2\r\n", 1}, {{"1", "2"}, false}, "a CR takes its LF along, not two"},
      {{"1\r2\r\n", 1}, {{"1", "2"}, false}, "a lone CR ends a line too"},
      {{"1,2\r\n\n", 2}, {{"1", "2"}, false}, "a trailing LF alone is nothing"},
      {{"1,2,3\r\n4,5\r\n", 3}, {{"1", "2", "3", "4", "5"}, true}, "short last line"},
      {{"1,2\r\n\r\n", 2}, {{"1", "2", ""}, true}, "empty line at the end"},
      {{"1,2,", 3}, {{"1", "2"}, true}, "trailing comma at the end of the file"},
      {{"1,2\r\n   ", 2}, {{"1", "2"}, true}, "trailing blanks at the end of the file"},
      {{"", 2}, {std::vector<std::string>{}, false}, "empty file"},
  };
  testing::ForEachCase(cases, [](const std::string& content, std::size_t row, const std::vector<std::string>& values,
                                 bool faulted) {
    // Small buffers put a CR, its LF, a quote or a comma at every buffer boundary.
    for (const std::size_t buffer_size : {1u, 2u, 3u, 5u, 4096u}) {
      const ReadResult result = ReadAll(content, row, buffer_size);
      EXPECT_EQ(result.values, values) << "buffer " << buffer_size;
      EXPECT_EQ(result.faulted, faulted) << "buffer " << buffer_size;
    }
  });
}

TEST(CommaValueReader, StreamsWithoutReadingAhead) {
  // A pipe that never ends: a reader that read ahead to the end of its input would fail
  // (the read end does not block) instead of handing out the values it already has.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd write_end(ends[1]);
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  const std::string written = "first, second ,";
  ASSERT_EQ(::write(write_end.Get(), written.data(), written.size()), static_cast<ssize_t>(written.size()));
  CommaValueReader reader{UniqueFd{ends[0]}, 4};
  EXPECT_EQ(reader.ReadValue(), "first");
  EXPECT_EQ(reader.ReadValue(), "second");
}

TEST(CommaValueReader, OpenNeverCreatesAMissingFile) {
  TempDir dir;
  EXPECT_THROW(CommaValueReader::Open("DLIMITS.DAT", dir.Path()), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(dir / "DLIMITS.DAT"));
  WriteFile(dir / "dlimits.dat", "7\r\n");
  CommaValueReader reader = CommaValueReader::Open("DLIMITS.DAT", dir.Path());
  EXPECT_EQ(reader.ReadValue(), "7");
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace quillmark
