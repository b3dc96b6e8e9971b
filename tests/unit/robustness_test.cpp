// The program over damaged, failing and changing files, as on a board whose BBS is running:
// it never crashes, never hangs, never changes a data file, and always comes back to the
// menu bar ready for the next report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reports/user_record.h"
#include "robustness_support.h"

namespace quillmark {
namespace {

using testing::RowText;
using testing::kAnyKey;
using testing::kWhiteOnBlue;
using testing::ScriptedConsole;
using testing::ShowsSavedDesktop;
using namespace testing::robust;


const std::string kBannerLine = std::string(17, ' ') + std::string(kProgramBanner) + "\r\n";
const std::string kDailyLimitsFirstLine = std::string(9, ' ') + "Daily Limits Information\r\n";

// The first line a report's printed text begins with.
const std::string& FirstPrintedLine(const ReportCase& report) {
  return report.hot_letter == 'D' ? kDailyLimitsFirstLine : kBannerLine;
}

// A report view's blue box is on the visible page.
bool ShowsViewBox(const TextScreen& screen) {
  return screen.At(3, 6).character == 218 && screen.At(3, 6).attribute == kWhiteOnBlue;
}

// The Events report to File after a fault: the program still works.
void AppendEventsToFile(std::vector<DosKey>& keys) { Append(keys, KeysToRun('E', Destination::kFile)); }
void ExpectEventsReportWritten(const Board& board) {
  const std::string events = board.Report("EVENTS.TXT");
  EXPECT_EQ(events.rfind(kBannerLine, 0), 0u) << "the report after the fault did not run";
  EXPECT_NE(events.find("Event Record Number 1 of 1"), std::string::npos);
}

// ---- A report file that cannot be written -----------------------------------------------------

struct UnwritableCase {
  char hot_letter;
  int records;          // enough to fill the output's buffer several times over, or a few
  bool is_directory;    // a directory of the report file's name: it cannot even be created
};

class UnwritableReportFile : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableReportFile, GoesBackToTheMenuAndTheNextReportRuns) {
  const UnwritableCase param = GetParam();
  const ReportCase& report = ReportByLetter(param.hot_letter);
  Board board;
  board.WriteZeroBoard(param.hot_letter == 'U' ? param.records : 3);
  if (param.hot_letter == 'M') board.WriteData(report.data_file, std::string(256u * param.records, '\0'));
  const auto report_file = board.Path() / std::string(report.report_file);
  if (param.is_directory) {
    std::filesystem::create_directory(report_file);
  } else {
    std::filesystem::create_symlink("/dev/full", report_file);
  }
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys = KeysToRun(param.hot_letter, Destination::kFile);
  AppendEventsToFile(keys);
  const auto waits = board.Run(keys);

  ASSERT_EQ(waits.size(), 9u);
  // A file that cannot be made shows no file notice: the key meant for it falls on the menu
  // bar, where the fault's notice stays until the menu is used.
  const std::string headline = std::string(report.report_file) + (param.is_directory ? " could not be created" : " could not be written");
  const std::string reason = param.is_directory ? "Is a directory" : "No space left on device";
  EXPECT_TRUE(ShowsFaultNotice(waits[param.is_directory ? 3 : 4], headline, reason))
      << "the failed report did not end at the menu";
  EXPECT_TRUE(ShowsFaultNotice(waits[4], headline, reason));
  ExpectEventsReportWritten(board);
  if (param.is_directory) {
    EXPECT_TRUE(std::filesystem::is_empty(report_file));
  } else {
    EXPECT_EQ(std::filesystem::read_symlink(report_file), "/dev/full");
  }
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

INSTANTIATE_TEST_SUITE_P(Reports, UnwritableReportFile,
                         ::testing::Values(UnwritableCase{'U', 3, false},     // fails when the file closes
                                           UnwritableCase{'U', 1000, false},  // fails midway
                                           UnwritableCase{'M', 2000, false},  // midway, another report
                                           UnwritableCase{'S', 1, false},     // one page, at the close
                                           UnwritableCase{'U', 3, true},
                                           UnwritableCase{'N', 1, true}),
                         [](const auto& info) {
                           return std::string(ReportByLetter(info.param.hot_letter).name) + "_" +
                                  std::to_string(info.param.records) + (info.param.is_directory ? "_Directory" : "_Full");
                         });

// ---- A printer that fails ---------------------------------------------------------------------

// The report to the printer fails and comes back to the menu, the Events report to File
// then runs, and the board is left as it was.
void ExpectPrinterFaultThenNextReportRuns(Board& board, char hot_letter, const std::string& headline,
                                          const std::string& reason) {
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys = KeysToRun(hot_letter, Destination::kPrinter);
  AppendEventsToFile(keys);
  const auto waits = board.Run(keys);

  ASSERT_EQ(waits.size(), 9u);
  EXPECT_TRUE(ShowsFaultNotice(waits[4], headline, reason));
  ExpectEventsReportWritten(board);
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

TEST(FailingPrinter, DeviceFullMidReportGoesBackToTheMenu) {
  Board board("/dev/full");
  board.WriteZeroBoard(1000);  // about 1.6 MB of pages: the output's buffer fills several times
  ExpectPrinterFaultThenNextReportRuns(board, 'U', "Printer /DEV/FULL could not be written", "No space left on device");
}

TEST(FailingPrinter, FifoWithoutReaderIsAFaultNotAHang) {
  Board board("PRINTER.FIFO");
  ASSERT_EQ(::mkfifo((board.Path() / "PRINTER.FIFO").c_str(), 0600), 0);
  board.WriteZeroBoard();
  ExpectPrinterFaultThenNextReportRuns(board, 'S', "Printer PRINTER.FIFO could not be opened",
                                       "it is a FIFO that no program is reading");
}

// ---- The user file changes while its view is up -----------------------------------------------

// Hands out scripted keys, and changes the board's files just before a chosen wait.
class ChangingConsole : public ScriptedConsole {
 public:
  using Change = std::function<void(const TextScreen&)>;
  ChangingConsole(std::vector<DosKey> keys, Change change) : ScriptedConsole(std::move(keys)), change_(std::move(change)) {}

  DosKey WaitForKey(const TextScreen& screen) override {
    change_(screen);
    return ScriptedConsole::WaitForKey(screen);
  }

 private:
  Change change_;
};

std::string ViewHeading(const TextScreen& screen) {
  std::string text = RowText(screen, 4, 8, 74);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct ChangingFileCase {
  std::string name;
  int users_at_start;
  std::function<void(const std::filesystem::path& user_file)> change;  // made while user 1 is shown
  std::vector<std::string> headings;                                   // of the users shown, in order
  std::string gone;  // the fault's reason when the file became shorter: no blank user is shown
};

std::vector<ChangingFileCase> ChangingFileCases() {
  const auto truncate_to = [](std::uintmax_t bytes) {
    return [bytes](const std::filesystem::path& file) { std::filesystem::resize_file(file, bytes); };
  };
  return {
      {"ShrinksToTwoRecords", 5, truncate_to(512), {"User 1 of 5: User 1", "User 2 of 5: User 2"},
       "record 3 of 5 is gone"},
      // Record 3 keeps only its first 128 bytes: it is gone as a whole.
      {"ShrinksIntoARecord", 4, truncate_to(640), {"User 1 of 4: User 1", "User 2 of 4: User 2"},
       "record 3 of 4 is gone"},
      {"EmptiedWhileShown", 3, truncate_to(0), {"User 1 of 3: User 1"}, "record 2 of 3 is gone"},
      {"GrowsByThreeRecords", 2,
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::binary | std::ios::app) << Board::UserFile(3, 3);
       },
       {"User 1 of 2: User 1", "User 2 of 2: User 2"}, ""},
  };
}

void PrintTo(const ChangingFileCase& param, std::ostream* out) { *out << param.name; }

class ChangingUserFile : public ::testing::TestWithParam<ChangingFileCase> {};

TEST_P(ChangingUserFile, ViewKeepsTheCountAndEndsWithAFaultWhereRecordsAreGone) {
  const ChangingFileCase& param = GetParam();
  Board board;
  board.WriteZeroBoard(param.users_at_start);
  const std::filesystem::path user_file = board.Data("MWORK/USERS.DAT");

  bool changed = false;
  std::vector<DosKey> keys = KeysToView('U', 3 * param.users_at_start + 3);
  keys.push_back(keys::kAltX);
  ChangingConsole console(keys, [&](const TextScreen& screen) {
    if (!changed && ViewHeading(screen).starts_with("User 1 of")) {
      param.change(user_file);
      changed = true;
    }
  });
  board.RunOver(console);
  ASSERT_TRUE(changed);

  // The first page of each user shows its heading; pages 2 and 3 repeat it.
  std::vector<std::string> headings;
  for (const TextScreen& screen : console.waits) {
    if (!ShowsViewBox(screen)) continue;
    const std::string heading = ViewHeading(screen);
    if (headings.empty() || headings.back() != heading) headings.push_back(heading);
  }
  EXPECT_EQ(headings, param.headings);
  const std::size_t after_view = 3 + 3 * param.headings.size();
  ASSERT_GT(console.waits.size(), after_view);
  if (param.gone.empty()) {
    EXPECT_TRUE(ShowsSavedDesktop(console.waits[after_view])) << "the view did not end after the last user";
  } else {
    testing::ExpectFaultNoticeBack(console.waits[after_view], "USERS.DAT became shorter during the report", param.gone);
  }
}

INSTANTIATE_TEST_SUITE_P(WhileViewed, ChangingUserFile, ::testing::ValuesIn(ChangingFileCases()),
                         [](const auto& info) { return info.param.name; });

// ---- A data file that cannot be read ----------------------------------------------------------

// What stands where a data file should be. None of them may block the open, and none may
// lead the program to create a file anywhere.
struct UnreadableKind {
  std::string name;
  std::function<void(const std::filesystem::path& data_file, const Board& board)> make;
};

std::vector<UnreadableKind> UnreadableKinds() {
  return {
      {"Directory", [](const auto& file, const Board&) { std::filesystem::create_directory(file); }},
      // A FIFO that no one writes to: a blocking open would never return.
      {"Fifo", [](const auto& file, const Board&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"EndlessDevice", [](const auto& file, const Board&) { std::filesystem::create_symlink("/dev/zero", file); }},
      // Creating the missing file must not create the link's target outside the board.
      {"DanglingLink",
       [](const auto& file, const Board& board) {
         std::filesystem::create_symlink(board.Path() / "ELSEWHERE.DAT", file);
       }},
  };
}

TEST(UnreadableDataFile, EveryReportGoesBackToTheMenuWithNothingOutput) {
  for (const UnreadableKind& kind : UnreadableKinds()) {
    for (const ReportCase& report : kReports) {
      for (const Destination destination : {Destination::kFile, Destination::kPrinter, Destination::kScreen}) {
        SCOPED_TRACE(kind.name + ": " + std::string(report.name) + " to destination " +
                     std::to_string(static_cast<int>(destination)));
        Board board;
        board.WriteZeroBoard();
        std::filesystem::remove(board.Data(report.data_file));
        kind.make(board.Data(report.data_file), board);
        const TreeSnapshot before = board.SnapshotOfHome();

        const auto waits = board.Run(KeysToRun(report.hot_letter, destination));

        for (const TextScreen& screen : waits) EXPECT_FALSE(ShowsViewBox(screen)) << "a view was shown";
        EXPECT_EQ(board.Report("PRINTER.OUT"), "");
        // The frame may have created the report file; nothing may be in it.
        EXPECT_EQ(board.Report(report.report_file), "");
        EXPECT_FALSE(board.ReportExists("ELSEWHERE.DAT"));
        before.ExpectUnchangedIn(board.SnapshotOfHome());
      }
    }
  }
}

// ---- Random bytes as every data file ----------------------------------------------------------

struct RandomCase {
  std::size_t size;
  // One byte in four a NUL: nearly every text field then ends inside its width, so the
  // reports decode long texts of random bytes instead of stopping at the first field.
  bool nul_rich;
};

void PrintTo(const RandomCase& param, std::ostream* out) {
  *out << param.size << (param.nul_rich ? " NUL-rich bytes" : " bytes");
}

std::string RandomData(std::mt19937& random, const RandomCase& param) {
  std::string bytes = RandomBytes(random, param.size);
  if (param.nul_rich) {
    std::uniform_int_distribution<int> quarter(0, 3);
    for (char& c : bytes) {
      if (quarter(random) == 0) c = '\0';
    }
  }
  return bytes;
}

// Whatever a view shows stays inside its frame: the frame is whole and every character
// outside it is the desktop's (the shadow changes colours only).
void ExpectViewInsideItsFrame(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool outside = row < 3 || row > 22 || column < 6 || column > 75;
      const bool frame = !outside && (row == 3 || row == 22 || column == 6 || column == 75);
      const std::uint8_t shown = screen.At(row, column).character;
      if (outside) {
        ASSERT_EQ(shown, screen.At(row, column, 2).character) << "row " << row << " column " << column;
      } else if (frame) {
        const bool corner = (row == 3 || row == 22) && (column == 6 || column == 75);
        const std::uint8_t line = (row == 3 || row == 22) ? 196 : 179;
        if (!corner) {
          ASSERT_EQ(shown, line) << "row " << row << " column " << column;
        }
      }
    }
  }
}

// The file-area view writes its paths whole, and a long one runs on past the frame.
bool IsFileAreaPage(const TextScreen& screen) {
  const std::string heading = RowText(screen, 4, 8, 74);
  return heading.starts_with("File Area Record Number") || heading.starts_with("Other Paths - ");
}

class RandomDataFiles : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomDataFiles, EveryReportToFileAndScreenEndsAtTheMenu) {
  const RandomCase param = GetParam();
  std::mt19937 random(static_cast<std::mt19937::result_type>(1994 + param.size + (param.nul_rich ? 1 : 0)));
  Board board;
  for (const ReportCase& report : kReports) board.WriteData(report.data_file, RandomData(random, param));
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys;
  for (const ReportCase& report : kReports) {
    Append(keys, KeysToRun(report.hot_letter, Destination::kFile));
    Append(keys, KeysToView(report.hot_letter, 40));
  }
  const auto waits = board.Run(keys);

  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.name);
    // Either the report ran, or it stopped at a fault, or (System and Node) before asking.
    const std::string text = board.Report(report.report_file);
    if (!text.empty()) {
      EXPECT_EQ(text.rfind(FirstPrintedLine(report), 0), 0u);
    }
  }
  for (std::size_t i = 0; i < waits.size(); ++i) {
    if (!ShowsViewBox(waits[i]) || IsFileAreaPage(waits[i])) continue;
    SCOPED_TRACE("wait " + std::to_string(i));
    ExpectViewInsideItsFrame(waits[i]);
  }
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

std::vector<RandomCase> RandomCases() {
  std::vector<RandomCase> cases;
  for (const std::size_t size : {0, 1, 7, 21, 255, 256, 257, 262 * 3 + 5, 1280 * 2 + 3, 4096 + 17}) {
    cases.push_back({size, false});
    if (size > 21) cases.push_back({size, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomDataFiles, ::testing::ValuesIn(RandomCases()),
                         [](const auto& info) {
                           return std::to_string(info.param.size) + (info.param.nul_rich ? "_NulRich" : "_Uniform");
                         });

// ---- A daily-limits table of 56 MB on one line --------------------------------------------

TEST(HugeDailyLimitsLine, PrintsEveryRowAndViewsItsFirstPages) {
  constexpr std::size_t kValues = 8'000'000;  // 1,333,333 rows, then two values of a last row
  Board board;
  board.WriteZeroBoard();
  {
    std::string chunk;
    for (int i = 0; i < 100'000; ++i) chunk += "123456,";
    std::ofstream out(board.Data("MWORK/DLIMITS.DAT"), std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < kValues; written += 100'000) out << chunk;
  }
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys = KeysToRun('D', Destination::kFile);
  Append(keys, KeysToView('D', 3));
  const auto waits = board.Run(keys);

  // Every whole row is written; the short last row is a fault that ends the report.
  std::string row;
  for (int column = 10; column <= 60; column += 10) row += std::string(column == 10 ? 9 : 4, ' ') + "123456";
  row += "\r\n";
  const std::string heading = kDailyLimitsFirstLine + "\r\n" + std::string(9, ' ') +
                              "Security  Time      Calls     Time      Files     Bytes\r\n" + std::string(9, ' ') +
                              "Level     Per Day   Per Day   Per Call  Per Day   Per Day\r\n\r\n";
  const auto printed = std::filesystem::path(board.Path() / "DLIMITS.TXT");
  EXPECT_EQ(std::filesystem::file_size(printed), heading.size() + (kValues / 6) * row.size());
  std::ifstream in(printed, std::ios::binary);
  std::string head(heading.size() + row.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, heading + row);

  // The view: three pages of ten rows, then F10 back to the menu bar.
  ASSERT_EQ(waits.size(), 4u + 4u + 3u + 1u);
  for (std::size_t page = 7; page <= 10; ++page) {
    EXPECT_EQ(RowText(waits[page], 9, 8, 64), "123456    123456    123456    123456     123456    123456");
    EXPECT_EQ(RowText(waits[page], 18, 8, 13), "123456");
  }
  EXPECT_TRUE(ShowsSavedDesktop(waits[11]));
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

// ---- A user file of 4 GiB and more ------------------------------------------------------------

struct SparseCase {
  std::uintmax_t bytes;
  std::string count_text;
};

class SparseUserFile : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseUserFile, ViewCountsEveryRecordAndF10Leaves) {
  Board board;
  board.WriteZeroBoard();
  const auto user_file = board.Data("MWORK/USERS.DAT");
  std::filesystem::remove(user_file);
  { std::ofstream create(user_file); }
  std::error_code error;
  std::filesystem::resize_file(user_file, GetParam().bytes, error);
  if (error) {
    GTEST_SKIP() << "this file system cannot hold a sparse file of that size";
  }
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys = KeysToRun('U', Destination::kScreen);
  Append(keys, {kAnyKey, kAnyKey, kAnyKey, keys::kF10});
  const auto waits = board.Run(keys);

  ASSERT_EQ(waits.size(), 8u);
  EXPECT_EQ(ViewHeading(waits[3]), "User 1 of " + GetParam().count_text + ":");
  EXPECT_EQ(ViewHeading(waits[6]), "User 2 of " + GetParam().count_text + ":");
  EXPECT_TRUE(ShowsSavedDesktop(waits[7]));
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SparseUserFile,
                         ::testing::Values(SparseCase{4ull << 30, "16777216"},      // 2^24 records
                                           SparseCase{1ull << 40, "4294967296"}),  // 2^32 records
                         [](const auto& info) { return "Records" + info.param.count_text; });

// ---- The sample board through every report and destination ------------------------------------

TEST(SampleBoard, EveryReportToEveryDestinationLeavesTheBoardAsItWas) {
  Board board;
  if (!board.GenerateSample()) {
    GTEST_FAIL() << "build the generate-sample-bbs target first";
  }
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys;
  for (const ReportCase& report : kReports) Append(keys, KeysToRun(report.hot_letter, Destination::kFile));
  for (const ReportCase& report : kReports) Append(keys, KeysToRun(report.hot_letter, Destination::kPrinter));
  for (const ReportCase& report : kReports) Append(keys, KeysToView(report.hot_letter, 100));
  const auto waits = board.Run(keys);

  // A host file as printer has no line width: it gets exactly what the report files got.
  std::string all_files;
  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.name);
    const std::string text = board.Report(report.report_file);
    EXPECT_EQ(text.rfind(FirstPrintedLine(report), 0), 0u);
    all_files += text;
  }
  EXPECT_EQ(board.Report("PRINTER.OUT"), all_files);
  std::size_t view_pages = 0;
  for (const TextScreen& screen : waits) view_pages += ShowsViewBox(screen) ? 1 : 0;
  EXPECT_GT(view_pages, 3u * 25u) << "the views were not stepped through";
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

TEST(SampleBoard, MissingRecordFilesAreTheOnlyTraceLeft) {
  Board board;
  std::filesystem::create_directories(board.Data("MWORK"));
  std::filesystem::create_directories(board.Data("NWORK"));
  const TreeSnapshot before = board.SnapshotOfHome();

  std::vector<DosKey> keys;
  for (const ReportCase& report : kReports) Append(keys, KeysToRun(report.hot_letter, Destination::kFile));
  for (const ReportCase& report : kReports) Append(keys, KeysToView(report.hot_letter, 5));
  board.Run(keys);

  // Each data file is made empty by the open that counts its records or, for the daily-limits
  // view, takes its length.
  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.name);
    EXPECT_TRUE(std::filesystem::exists(board.Data(report.data_file)));
  }
  before.ExpectUnchangedIn(board.SnapshotOfHome());
}

}  // namespace
}  // namespace quillmark
