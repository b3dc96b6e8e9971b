// What the reports do alike, one row a report: over a data file that is empty or missing,
// and at the keys that end a view or turn its page.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

// ---- An empty or missing data file -------------------------------------------------------

struct NoDataRow {
  const char* name;
  char hot_letter;  // in the pull-down menu
  std::string data_file;
  std::string report_file;
  std::size_t record_length;
  // A one-record report reads the bytes past a file's end as zeros; a list has no records.
  bool one_record;
  // For a list: a file shorter than one record, which holds no records either.
  std::optional<std::size_t> short_length;
  std::size_t view_keys;  // the keys the view waits for before the menu is back
  // The notice the view shows instead: the right edge of its box and the file name in red.
  std::optional<std::pair<int, std::string>> nothing_to_view;
};

void PrintTo(const NoDataRow& row, std::ostream* out) { *out << row.name; }

const NoDataRow kNoDataRows[] = {
    {"System", 's', "SYSDAT1.DAT", "SYSTEM.TXT", 262, true, std::nullopt, 3, std::nullopt},
    {"Node", 'n', "NODE.DAT", "NODE.TXT", 256, true, std::nullopt, 2, std::nullopt},
    {"Users", 'U', "MWORK/USERS.DAT", "USERS.TXT", 256, false, 255, 0, std::nullopt},
    {"Conferences", 'M', "MWORK/MCONF.DAT", "MESSAGE.TXT", 256, false, 255, 0, std::nullopt},
    {"FileAreas", 'F', "MWORK/FAREA.DAT", "FAREA.TXT", 1280, false, 1279, 0, std::nullopt},
    {"Events", 'E', "NWORK/EVENTS.DAT", "EVENTS.TXT", 21, false, std::nullopt, 1,
     std::pair<int, std::string>{63, "EVENTS.DAT "}},
};

// The data file's states that hold no data: missing, empty and, for a list, too short.
std::vector<std::optional<std::string>> NoDataFiles(const NoDataRow& row) {
  std::vector<std::optional<std::string>> files = {std::nullopt, ""};
  if (row.short_length) files.push_back(std::string(*row.short_length, 'x'));
  return files;
}

std::string Described(const std::optional<std::string>& file) {
  return file ? std::to_string(file->size()) + " bytes" : "missing";
}

class NoDataReport : public ::testing::TestWithParam<NoDataRow> {};

// The report file holds the page of a record of zeros, or nothing; a missing data file is
// created empty by the open, and no data file is changed.
TEST_P(NoDataReport, PrintsAsARecordOfZerosOrNothing) {
  const NoDataRow& row = GetParam();
  std::string expected;
  if (row.one_record) {
    TestBbs zeros;
    zeros.WriteData(row.data_file, std::string(row.record_length, '\0'));
    expected = zeros.PrintToFile(row.hot_letter, row.report_file);
    ASSERT_FALSE(expected.empty());
  }
  for (const std::optional<std::string>& file : NoDataFiles(row)) {
    SCOPED_TRACE(Described(file));
    TestBbs bbs;
    bbs.WriteDataUnlessMissing(row.data_file, !file, file.value_or(""));
    EXPECT_EQ(bbs.PrintToFile(row.hot_letter, row.report_file), expected);
    EXPECT_TRUE(bbs.ReportExists(row.report_file));
    ASSERT_TRUE(std::filesystem::exists(bbs.Data(row.data_file)));
    EXPECT_EQ(ReadFile(bbs.Data(row.data_file)), file.value_or(""));
  }
}

// A one-record report shows its pages of zeros; a list goes back to the menu at once, or
// after a key at its nothing-to-view notice.
TEST_P(NoDataReport, ViewEndsAfterItsPagesOrAtOnce) {
  const NoDataRow& row = GetParam();
  for (const std::optional<std::string>& file : NoDataFiles(row)) {
    SCOPED_TRACE(Described(file));
    TestBbs bbs;
    bbs.WriteDataUnlessMissing(row.data_file, !file, file.value_or(""));
    std::vector<DosKey> keys = {OrdinaryKey('S')};
    keys.insert(keys.end(), row.view_keys, kAnyKey);
    const auto waits = bbs.Run(row.hot_letter, keys);
    ASSERT_EQ(waits.size(), 3 + row.view_keys + 1);
    if (row.nothing_to_view) ExpectNothingToView(waits[3], row.nothing_to_view->first, row.nothing_to_view->second);
    ExpectMenuBack(waits.back());
    EXPECT_TRUE(std::filesystem::exists(bbs.Data(row.data_file)));
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, NoDataReport, ::testing::ValuesIn(kNoDataRows),
                         [](const ::testing::TestParamInfo<NoDataRow>& info) { return info.param.name; });

// ---- The view's exit keys ----------------------------------------------------------------

// F10, Ctrl+F7 and Esc end a view on any page; every key the view gives no meaning of its
// own turns the page, and the last page of the last record ends on any such key.
struct ExitKeysRow {
  const char* name;
  char hot_letter;
  std::string data_file;
  std::size_t record_length;
  int records;  // of zeros
  std::vector<Case<std::vector<DosKey>, std::size_t>> keys_and_pages;  // view keys, pages seen
};

void PrintTo(const ExitKeysRow& row, std::ostream* out) { *out << row.name; }

const DosKey kF2 = ExtendedKey(60);

const ExitKeysRow kExitKeysRows[] = {
    {"System", 's', "SYSDAT1.DAT", 262, 1,
     {{{keys::kF10}, 1},
      {{keys::kCtrlF7}, 1},
      {{keys::kTab, keys::kF10}, 2},
      {{keys::kTab, keys::kEscape}, 2},
      {{keys::kDown, OrdinaryKey('a'), keys::kCtrlF7}, 3, "the last page ends on any key"},
      {{OrdinaryKey('a'), OrdinaryKey('b'), keys::kF10}, 3}}},
    {"Node", 'n', "NODE.DAT", 256, 1,
     {{{keys::kF10}, 1}, {{keys::kCtrlF7}, 1}, {{keys::kEscape}, 1}, {{OrdinaryKey('q'), OrdinaryKey('q')}, 2}}},
    {"Users", 'U', "MWORK/USERS.DAT", 256, 1,
     {{{keys::kF10}, 1},
      {{keys::kCtrlF7}, 1},
      {{keys::kDown, keys::kF10}, 2},
      {{keys::kEnter, keys::kF10}, 2},
      {{OrdinaryKey('x'), keys::kF10}, 2},
      {{keys::kDown, keys::kEscape}, 2},
      {{OrdinaryKey('D'), keys::kF10}, 2, "the letter of F10's scan code"},
      {{kF2, keys::kF10}, 2}}},
    {"Conferences", 'M', "MWORK/MCONF.DAT", 256, 5,
     {{{kAnyKey, kAnyKey, kAnyKey, keys::kF10}, 4}, {{kAnyKey, kAnyKey, kAnyKey, keys::kCtrlF7}, 4}}},
    {"FileAreas", 'F', "MWORK/FAREA.DAT", 1280, 3,
     {{{keys::kF10}, 1, "page 1 of area 1"},
      {{keys::kCtrlF7}, 1},
      {{OrdinaryKey('a'), keys::kF10}, 2, "page 2 of area 1"},
      {{OrdinaryKey('a'), OrdinaryKey('a'), keys::kCtrlF7}, 3, "page 1 of area 2"}}},
    {"Events", 'E', "NWORK/EVENTS.DAT", 21, 3, {{{keys::kDown, keys::kF10}, 2}, {{keys::kDown, keys::kCtrlF7}, 2}, {{keys::kEscape}, 1}}},
};

class ExitKeysReport : public ::testing::TestWithParam<ExitKeysRow> {};

TEST_P(ExitKeysReport, EndTheViewOnAnyPage) {
  const ExitKeysRow& row = GetParam();
  ForEachCase(row.keys_and_pages, [&row](const std::vector<DosKey>& view_keys, std::size_t pages) {
    TestBbs bbs;
    bbs.WriteData(row.data_file, std::string(row.record_length * static_cast<std::size_t>(row.records), '\0'));
    std::vector<DosKey> keys = {OrdinaryKey('S')};
    keys.insert(keys.end(), view_keys.begin(), view_keys.end());
    const auto waits = bbs.Run(row.hot_letter, keys);
    ASSERT_EQ(waits.size(), 3 + pages + 1);
    ExpectMenuBack(waits.back());
  });
}

INSTANTIATE_TEST_SUITE_P(Reports, ExitKeysReport, ::testing::ValuesIn(kExitKeysRows),
                         [](const ::testing::TestParamInfo<ExitKeysRow>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmark
