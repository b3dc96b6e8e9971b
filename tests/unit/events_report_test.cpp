// The events report: EVENTS.DAT in NWORK printed, saved and viewed.
#include <gtest/gtest.h>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

// The letter that picks this report in Run and PrintToFile.
constexpr char kEvents = 'E';
const std::string kDataFile = "NWORK/EVENTS.DAT";

// One event with defaults that print as Monday, 02:30, NIGHTLY, Yes and No. The file name has no
// NUL of its own here; RecordOf adds it.
struct Event {
  int day = 1;
  int executed_today = 0;
  int slide = 1;
  std::string time = "02:30";  // six raw bytes: "02:30" and a NUL
  std::string file = "NIGHTLY";
};

// A record has 21 bytes: three 16-bit numbers from 0, six time bytes from 6 and nine file name
// bytes from 12.
std::string RecordOf(const Event& e) {
  std::string record(21, '\0');
  PutInt16(record, 0, e.day);
  PutInt16(record, 2, e.executed_today);
  PutInt16(record, 4, e.slide);
  // A time of five characters leaves byte 11 as the NUL the record was filled with. The report
  // does not need that NUL, since it takes all six bytes.
  PutText(record, 6, e.time);
  // Up to eight characters get a NUL. Nine would fill the field to the record's end at 21 without
  // one, and a longer name does not belong here.
  PutText(record, 12, e.file.size() < 9 ? e.file + '\0' : e.file);
  return record;
}

// Seven lines up to the blank one under the heading, five value lines and the form-feed line make
// the 13 lines of a page.
std::string PrintedPage(const std::string& heading, const std::vector<std::string>& lines) {
  std::string page = std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software\r\n\r\n" +
                     std::string(27, ' ') + "Velbox Events Information\r\n\r\n\r\n" + AtColumn10(heading) + "\r\n\r\n";
  for (const std::string& line : lines) page += AtColumn10(line) + "\r\n";
  return page + "\f\r\n";
}

TEST(EventsReport, PrintedPagesByteForByteWithRawTime) {
  TestBbs bbs;
  Event first;
  Event second;
  second.day = 7;
  second.executed_today = -1;
  second.slide = 0;
  // The length is given because a plain C string would end at the first NUL. The literal is split
  // because "\05" in one piece would be a single octal character.
  second.time = std::string("\0\0:4\0" "5", 6);  // NULs inside the time are written as they are
  second.file = "";
  Event third;
  third.day = 0;
  // Together with the -1 above, this shows that nonzero values other than 1 also count as Yes.
  third.executed_today = 2;
  third.slide = 2;
  third.time = "23:59!";  // all six bytes used
  third.file = "ABCDEFGH";
  // The 20 bytes at the end are one short of a record: 83 / 21 gives 3, so the headings say "of 3"
  // and the rest is not printed.
  bbs.WriteData(kDataFile, RecordOf(first) + RecordOf(second) + RecordOf(third) + std::string(20, 'r'));

  // The length 38 keeps the NUL at the end of the first time in the expected text: 32 characters
  // of label, five of time and the NUL.
  const std::string expected =
      PrintedPage("Event Record Number 1 of 3",
                  {"Event Day.................... : Monday", std::string("Event Time................... : 02:30\0", 38),
                   "Event File................... : NIGHTLY", "Event Slide.................. : Yes",
                   "Event Already Executed Today. : No"}) +
      PrintedPage("Event Record Number 2 of 3",
                  {"Event Day.................... : Every Day",
                   "Event Time................... : " + std::string("\0\0:4\0" "5", 6),
                   "Event File................... : ", "Event Slide.................. : No",
                   "Event Already Executed Today. : Yes"}) +
      PrintedPage("Event Record Number 3 of 3",
                  {"Event Day.................... : Sunday", "Event Time................... : 23:59!",
                   "Event File................... : ABCDEFGH", "Event Slide.................. : Yes",
                   "Event Already Executed Today. : Yes"});
  const std::string printed = bbs.PrintToFile(kEvents, "EVENTS.TXT");
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(LinesOf(printed).size(), 39u);  // three pages of 13 lines
}

TEST(EventsReport, DayTextsAndOutOfRangeCodes) {
  // A number from outside the table has a blank in the sign's place, so 8 shows as " 8" but -1 as
  // "-1". The low byte of 256 is 0, so a report that looked at one byte would show Sunday.
  const std::pair<int, std::string> cases[] = {
      {0, "Sunday"}, {1, "Monday"},   {2, "Tuesday"},   {3, "Wednesday"}, {4, "Thursday"},
      {5, "Friday"}, {6, "Saturday"}, {7, "Every Day"},
      // Codes the table does not know show as their number, never as an undefined text.
      {8, " 8"},     {-1, "-1"},      {256, " 256"},
  };
  TestBbs bbs;
  std::string file;
  for (const auto& [code, text] : cases) {
    Event event;
    event.day = code;
    file += RecordOf(event);
  }
  bbs.WriteData(kDataFile, file);
  const auto lines = LinesOf(bbs.PrintToFile(kEvents, "EVENTS.TXT"));
  // Checked first, since the loop reaches into the lines by a fixed step of 13.
  ASSERT_EQ(lines.size(), 13 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The day is the first value line, after the seven lines at the top of its page: event 3 has
    // it in lines[33].
    EXPECT_EQ(lines[13 * i + 7], AtColumn10("Event Day.................... : " + cases[i].second)) << cases[i].first;
  }
}

// An empty or missing file, and the notice's key: every_report_test.cpp.
TEST(EventsReport, NothingToViewIsDrawnOverThePromptBoxUntilAnyKey) {
  // One extended key and one ordinary letter, since both must end the notice.
  for (const DosKey& key : {keys::kF10, OrdinaryKey('q')}) {
    TestBbs bbs;
    bbs.WriteData(kDataFile, "");
    const auto waits = bbs.Run(kEvents, {OrdinaryKey('S'), key});
    ASSERT_EQ(waits.size(), 5u);
    const TextScreen& notice = waits[3];
    ExpectNothingToView(notice, 63, "EVENTS.DAT ");
    // Drawn over the prompt box on the desktop as AskDestination left it.
    EXPECT_EQ(RowText(notice, 25, 28, 52), "Velbox Events Information");
    EXPECT_EQ(RowText(notice, 12, 60, 61), "  ");
    EXPECT_EQ(AttributeAt(notice, 12, 63), 0x07);  // the shadow
    // Both sides are cast because a glyph above 127 is negative where char is signed, and the two
    // would otherwise compare by sign.
    EXPECT_EQ(static_cast<unsigned char>(notice.At(3, 6).character), static_cast<unsigned char>(glyph::kLightShade));
    ExpectMenuBack(waits[4]);
    EXPECT_TRUE(std::filesystem::exists(bbs.Data(kDataFile)));
  }
}

TEST(EventsReport, FileShorterThanOneEventDrawsTheBoxAndReturnsAtOnce) {
  // The two ends of the range: one byte, and one byte less than an event. Zero bytes is a
  // different case, which does wait for a key.
  for (const std::size_t length : {1u, 20u}) {
    TestBbs bbs;
    bbs.WriteData(kDataFile, std::string(length, 'e'));
    const auto waits = bbs.Run(kEvents, {OrdinaryKey('S')});
    // The empty file needs five waits; here there are four, because no key is read between the
    // prompt and the menu.
    ASSERT_EQ(waits.size(), 4u) << length;
    ExpectMenuBack(waits[3]);
  }
}

// The exit keys: every_report_test.cpp.
TEST(EventsReport, ViewShowsOneEventPerPage) {
  Event second;
  second.day = 9;
  second.time = std::string("1\0" "2:00", 6);
  second.file = "";
  second.slide = 0;
  second.executed_today = 1;
  TestBbs bbs;
  bbs.WriteData(kDataFile, RecordOf({}) + RecordOf(second) + RecordOf({}));
  const auto waits = bbs.Run(kEvents, {OrdinaryKey('s'), keys::kDown, keys::kF10});
  ASSERT_EQ(waits.size(), 6u);
  ExpectViewRows(waits[3], PageRows("Event Record Number 1 of 3",
                                    {"Event Day.................... : Monday",
                                     std::string("Event Time................... : 02:30\0", 38),
                                     "Event File................... : NIGHTLY",
                                     "Event Slide.................. : Yes",
                                     "Event Already Executed Today. : No"}));
  ExpectViewRows(waits[4], PageRows("Event Record Number 2 of 3",
                                    {"Event Day.................... :  9",
                                     "Event Time................... : " + std::string("1\0" "2:00", 6),
                                     "Event File................... : ", "Event Slide.................. : No",
                                     "Event Already Executed Today. : Yes"}));
  ExpectMenuBack(waits[5]);
}

}  // namespace
}  // namespace quillmark
