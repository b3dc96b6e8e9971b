// Stored passwords never leave the program: every report, to the file, the printer and the
// screen, shows the eight-asterisk mask in their place and nothing of their text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reports/fields.h"
#include "robustness_support.h"

namespace quillmark {
namespace {

using testing::ReadFile;
using testing::RowText;
using testing::WriteFile;
using namespace testing::robust;

constexpr std::size_t kSystemPasswordOffset = 133;
constexpr std::size_t kUserPasswordOffset = 31;
constexpr std::size_t kPasswordWidth = 16;
constexpr int kUsers = 25;

const std::string kSystemMaskLine = "SYSTEM Password......... : " + std::string(kPasswordMask);
const std::string kUserMaskLine = "Password................ : " + std::string(kPasswordMask);

std::string RandomPassword(std::mt19937& random, std::size_t length) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(kAlphabet[pick(random)]);
  return text;
}

// The sample board with a random password in every password field: twelve characters and
// a NUL, then bytes left over from a longer password; every fifth user's fills the whole
// field with no NUL at all, which the mask must not mind.
class BoardWithPasswords : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!board_.GenerateSample(kUsers)) {
      GTEST_FAIL() << "build the generate-sample-bbs target first";
    }
    std::mt19937 random(4711);
    std::string system = ReadFile(board_.Data("SYSDAT1.DAT"));
    system.replace(kSystemPasswordOffset, kPasswordWidth, FieldValue(random, false));
    WriteFile(board_.Data("SYSDAT1.DAT"), system);

    std::string users = ReadFile(board_.Data("MWORK/USERS.DAT"));
    ASSERT_EQ(users.size(), 256u * kUsers);
    for (int n = 0; n < kUsers; ++n) {
      users.replace(256u * static_cast<std::size_t>(n) + kUserPasswordOffset, kPasswordWidth,
                    FieldValue(random, n % 5 == 4));
    }
    WriteFile(board_.Data("MWORK/USERS.DAT"), users);
    before_ = board_.SnapshotOfHome();
  }

  // The field's 16 bytes; the password is remembered to be looked for.
  std::string FieldValue(std::mt19937& random, bool whole_width) {
    if (whole_width) {
      passwords_.push_back(RandomPassword(random, kPasswordWidth));
      return passwords_.back();
    }
    passwords_.push_back(RandomPassword(random, 12));
    return passwords_.back() + '\0' + RandomPassword(random, 3);
  }

  void ExpectNoPasswordIn(const std::string& text, const std::string& where) const {
    for (const std::string& password : passwords_) {
      EXPECT_EQ(text.find(password), std::string::npos) << "a password shows in " << where;
      // Its first half alone would already tell too much.
      EXPECT_EQ(text.find(password.substr(0, 8)), std::string::npos) << "part of a password shows in " << where;
    }
  }

  Board board_;
  std::vector<std::string> passwords_;
  TreeSnapshot before_;
};

TEST_F(BoardWithPasswords, PrintedToFileAndPrinterOnlyTheMaskShows) {
  std::vector<DosKey> keys;
  for (const ReportCase& report : kReports) Append(keys, KeysToRun(report.hot_letter, Destination::kFile));
  for (const ReportCase& report : kReports) Append(keys, KeysToRun(report.hot_letter, Destination::kPrinter));
  const auto waits = board_.Run(keys);

  std::string every_file;
  for (const ReportCase& report : kReports) {
    const std::string text = board_.Report(report.report_file);
    EXPECT_FALSE(text.empty()) << report.name;
    ExpectNoPasswordIn(text, std::string(report.report_file));
    every_file += text;
  }
  const std::string printed = board_.Report("PRINTER.OUT");
  ExpectNoPasswordIn(printed, "the printer's output");
  ExpectNoPasswordIn(TextOfScreens(waits), "the screen");

  const std::string system_line = std::string(9, ' ') + kSystemMaskLine + "\r\n";
  const std::string user_line = std::string(9, ' ') + kUserMaskLine + "\r\n";
  EXPECT_EQ(CountOf(board_.Report("SYSTEM.TXT"), system_line), 1u);
  EXPECT_EQ(CountOf(board_.Report("USERS.TXT"), user_line), static_cast<std::size_t>(kUsers));
  EXPECT_EQ(CountOf(printed, system_line), 1u);
  EXPECT_EQ(CountOf(printed, user_line), static_cast<std::size_t>(kUsers));
  // No other report has a password line, so the mask shows nowhere else.
  EXPECT_EQ(CountOf(every_file, std::string(kPasswordMask)), 1u + kUsers);
  before_.ExpectUnchangedIn(board_.SnapshotOfHome());
}

TEST_F(BoardWithPasswords, OnScreenEveryPageShowsOnlyTheMask) {
  std::vector<DosKey> keys;
  for (const ReportCase& report : kReports) Append(keys, KeysToView(report.hot_letter, 3 * kUsers + 5));
  const auto waits = board_.Run(keys);

  ExpectNoPasswordIn(TextOfScreens(waits), "the screen");
  std::size_t system_pages = 0;
  std::size_t user_pages = 0;
  std::size_t masks = 0;
  for (const TextScreen& screen : waits) {
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string text = RowText(screen, row);
      system_pages += text.find(kSystemMaskLine) != std::string::npos ? 1 : 0;
      user_pages += text.find(kUserMaskLine) != std::string::npos ? 1 : 0;
      masks += CountOf(text, kPasswordMask);
    }
  }
  EXPECT_EQ(system_pages, 1u) << "the System view's second page";
  EXPECT_EQ(user_pages, static_cast<std::size_t>(kUsers)) << "the first page of every user";
  EXPECT_EQ(masks, 1u + kUsers);
  before_.ExpectUnchangedIn(board_.SnapshotOfHome());
}

}  // namespace
}  // namespace quillmark
