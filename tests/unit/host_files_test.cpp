// DOS paths onto the host, and record-file access.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/dos_path.h"
#include "host/record_file.h"
#include "base/runtime_fault.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Names that exist come back in the host's spelling, whatever case or separator was asked for. A
// part that is missing keeps its own spelling, while the directories before it are still matched:
// BBS\MWORK\NEW.DAT gives bbs/mwork/NEW.DAT.
TEST(DosPath, SeparatorsCaseAndDrives) {
  TempDir dir;
  WriteFile(dir / "bbs/mwork/users.dat", "u");
  WriteFile(dir / "bbs/SYSDAT1.DAT", "s");
  // The test directory's absolute path, used to show that a path from the root, with or without a
  // drive letter, is not placed under the base directory a second time.
  const std::string root = dir.Path().string();
  const testing::Case<std::string, std::filesystem::path> cases[] = {
      {"BBS\\MWORK\\USERS.DAT", dir / "bbs/mwork/users.dat"},
      {"bbs/mwork\\Users.Dat", dir / "bbs/mwork/users.dat"},
      {"BBS\\\\SYSDAT1.DAT", dir / "bbs/SYSDAT1.DAT", "a doubled separator"},
      {root + "\\BBS\\SYSDAT1.DAT", dir / "bbs/SYSDAT1.DAT"},
      {"C:" + root + "/bbs/sysdat1.dat", dir / "bbs/SYSDAT1.DAT", "a drive is the host root"},
      {"BBS\\MWORK\\NEW.DAT", dir / "bbs/mwork/NEW.DAT", "missing: kept as written"},
      {"NOPE\\X.DAT", dir / "NOPE/X.DAT"},
  };
  testing::ForEachCase(cases, [&dir](const std::string& dos, const std::filesystem::path& expected) {
    EXPECT_EQ(ResolveDosPath(dos, dir.Path()), expected);
  });
}

// Capital N (0x4E) sorts before small n (0x6E), so Node.dat wins when neither name matches
// exactly. The two files can exist side by side only where the file system tells case apart.
TEST(DosPath, SeveralCaseMatchesTakeTheFirstInByteOrder) {
  TempDir dir;
  WriteFile(dir / "data/node.dat", "lower");
  WriteFile(dir / "data/Node.dat", "mixed");
  EXPECT_EQ(ResolveDosPath("DATA\\NODE.DAT", dir.Path()), dir / "data/Node.dat");
  EXPECT_EQ(ResolveDosPath("DATA\\node.dat", dir.Path()), dir / "data/node.dat");  // exact first
}

// Records are numbered from 1, and 23 bytes hold two whole ones. The count leaves out the three
// bytes left over, yet reading record 3 returns them, filled up with zeros to the full length.
TEST(RecordFile, CountReadsAndZeroFill) {
  TempDir dir;
  WriteFile(dir / "R.DAT", std::string(10, 'a') + std::string(10, 'b') + "ccc");
  const RecordFile file = RecordFile::Open("R.DAT", dir.Path(), 10);
  EXPECT_EQ(file.RecordCount(), 2u);
  EXPECT_EQ(file.LengthInBytes(), 23u);
  EXPECT_EQ(file.ReadRecord(2), std::string(10, 'b'));
  EXPECT_EQ(file.ReadRecord(3), "ccc" + std::string(7, '\0'));
  EXPECT_EQ(file.ReadRecord(9), std::string(10, '\0'));
}

// The count is taken once; a record of that count that is gone is a fault naming it, never
// a blank record; past the count (the configuration record of an empty file) zeros.
TEST(RecordFile, CountIsTakenOnceAndARecordGoneIsAFault) {
  TempDir dir;
  WriteFile(dir / "R.DAT", std::string(40, 'x'));
  const RecordFile file = RecordFile::Open("r.dat", dir.Path(), 10);
  // 15 bytes leave record 1 whole and cut record 2 in the middle. A record that is partly there
  // counts as gone, just like record 4, of which nothing is left.
  std::filesystem::resize_file(dir / "R.DAT", 15);
  EXPECT_EQ(file.RecordCount(), 4u);
  EXPECT_EQ(file.ReadRecord(1), std::string(10, 'x'));
  for (const std::uint64_t gone : {2u, 4u}) {
    try {
      file.ReadRecord(gone);
      ADD_FAILURE() << "record " << gone << " read";
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.WhatFailed(), "r.dat became shorter during the report");  // named as written
      EXPECT_EQ(fault.Reason(), "record " + std::to_string(gone) + " of 4 is gone");
    }
  }
  EXPECT_EQ(file.ReadRecord(5), std::string(10, '\0'));
}

TEST(RecordFile, MissingFileIsCreatedEmptyAndNothingIsWritten) {
  TempDir dir;
  // The directory has to be there first: opening creates a missing file, but not a missing
  // directory.
  std::filesystem::create_directories(dir / "bbs");
  const RecordFile file = RecordFile::Open("BBS\\NEW.DAT", dir.Path(), 10);
  EXPECT_EQ(file.RecordCount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir / "bbs/NEW.DAT"));
  EXPECT_EQ(std::filesystem::file_size(dir / "bbs/NEW.DAT"), 0u);
}

TEST(RecordFile, FaultsForMissingDirectoryAndNonFiles) {
  TempDir dir;
  std::filesystem::create_directories(dir / "bbs/IS.DAT");
  EXPECT_THROW(RecordFile::Open("NODIR\\X.DAT", dir.Path(), 10), RuntimeFault);
  EXPECT_THROW(RecordFile::Open("BBS\\IS.DAT", dir.Path(), 10), RuntimeFault);
  // Opening a FIFO for reading normally waits for a writer, and this one has none. The expected
  // fault therefore also shows that Open does not hang.
  ASSERT_EQ(::mkfifo((dir / "bbs/FIFO.DAT").c_str(), 0600), 0);
  EXPECT_THROW(RecordFile::Open("BBS\\FIFO.DAT", dir.Path(), 10), RuntimeFault);
  // The failed open must leave nothing behind on the board.
  EXPECT_FALSE(std::filesystem::exists(dir / "NODIR"));
}

// Record n of a test file: its number in the first bytes, then a letter of its own.
std::string NumberedRecord(std::size_t length, int n) {
  // The letter repeats after 26 records, but the number in front keeps them apart: record 66
  // starts with "66" followed by o's. The digits overwrite letters, so the length stays the same
  // as long as it is at least the number of digits.
  std::string record(length, static_cast<char>('a' + n % 26));
  const std::string number = std::to_string(n);
  record.replace(0, number.size(), number);
  return record;
}

std::string NumberedRecords(std::size_t length, int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += NumberedRecord(length, n);
  return bytes;
}

// 65,536 bytes hold 65 records of 1000, so 200 records take windows of 65, 65, 65 and 5. 64
// records of 1024 fill one window to the last byte, and a record of 70,000 must still come whole.
// The four bytes of tail after the last record must not disturb the result.
TEST(RecordWindows, EveryRecordInOrderAcrossWindowsOfAtMost64KiB) {
  // A record length and how many records the file holds.
  const testing::Case<std::size_t, int> cases[] = {
      {1000, 200, "65 records a window"}, {1024, 64, "exactly one window"}, {70000, 3, "a record larger than a window"}};
  testing::ForEachCase(cases, [](std::size_t length, int count) {
    TempDir dir;
    WriteFile(dir / "R.DAT", NumberedRecords(length, count) + "tail");
    const RecordFile file = RecordFile::Open("R.DAT", dir.Path(), length);
    RecordWindows windows(file);
    for (int n = 1; n <= count; ++n) ASSERT_EQ(windows.Record(n), NumberedRecord(length, n)) << n;
  });
}

// Asking for record 1 reads records 1 to 65 together, and record 66 opens the next window. A
// change on disk is therefore seen or missed by window, not by record.
TEST(RecordWindows, AWindowIsReadWhenItsFirstRecordsTurnComes) {
  TempDir dir;
  const std::size_t length = 1000;  // 65 records a window
  WriteFile(dir / "R.DAT", NumberedRecords(length, 200));
  const RecordFile file = RecordFile::Open("R.DAT", dir.Path(), length);
  RecordWindows windows(file);
  ASSERT_EQ(windows.Record(1), NumberedRecord(length, 1));
  // The BBS rewrites record 2 (in the window already read) and record 66 (in the next).
  std::string changed = NumberedRecords(length, 200);
  // Record n starts at (n - 1) times the length, so offset 1000 is record 2 and offset 65,000 is
  // record 66. The file keeps its size, which leaves the count valid.
  changed.replace(1 * length, length, std::string(length, 'N'));
  changed.replace(65 * length, length, std::string(length, 'N'));
  WriteFile(dir / "R.DAT", changed);
  EXPECT_EQ(windows.Record(2), NumberedRecord(length, 2)) << "read with its window";
  EXPECT_EQ(windows.Record(66), std::string(length, 'N')) << "read when its turn came";
}

TEST(RecordWindows, AFileThatShrankGivesItsWholeRecordsThenTheFault) {
  TempDir dir;
  const std::size_t length = 1000;
  WriteFile(dir / "R.DAT", NumberedRecords(length, 1200));
  const RecordFile file = RecordFile::Open("R.DAT", dir.Path(), length);
  RecordWindows windows(file);
  ASSERT_EQ(windows.Record(1), NumberedRecord(length, 1));
  // Leaves 70 whole records and ten bytes of the next. Records 66 to 130 share a window, so asking
  // for 66 raises the fault although 66 itself is intact, and the message names 71, the first
  // record that is not whole.
  std::filesystem::resize_file(dir / "R.DAT", 70 * length + 10);
  // The count was taken when the file was opened, and the fault text below still says "of 1,200".
  EXPECT_EQ(file.RecordCount(), 1200u);
  try {
    windows.Record(66);  // its window reaches past the end
    ADD_FAILURE() << "the window was read";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.what(), std::string("R.DAT became shorter during the report: record 71 of 1,200 is gone"));
  }
}

TEST(RecordFile, HugeSparseFileCountsWithoutOverflow) {
  TempDir dir;
  const auto path = dir / "BIG.DAT";
  WriteFile(path, "");
  // 5 GiB is more than 32 bits can hold, so sizes and offsets must be 64-bit; the count comes to
  // 20,971,520. The ULL suffix keeps the product itself from overflowing an int.
  std::filesystem::resize_file(path, 5ULL * 1024 * 1024 * 1024);  // sparse: takes no disk space
  const RecordFile file = RecordFile::Open("BIG.DAT", dir.Path(), 256);
  EXPECT_EQ(file.RecordCount(), 5ULL * 1024 * 1024 * 1024 / 256);
  // The last counted record must be found beyond the 4 GiB mark; the unwritten parts of a sparse
  // file read as zeros.
  EXPECT_EQ(file.ReadRecord(file.RecordCount()), std::string(256, '\0'));
}

}  // namespace
}  // namespace quillmark
