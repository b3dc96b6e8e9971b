// The message conference report: MCONF.DAT printed, saved and viewed.
#include <gtest/gtest.h>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

// The letter that picks this report in Run and PrintToFile.
constexpr char kConferences = 'M';
const std::string kDataFile = "MWORK/MCONF.DAT";

// One record as plain values. The defaults make a complete page by themselves, so a test sets just
// the fields it is about. RecordOf stores the numbers as 16-bit integers, which limits useful
// values to -32768 through 32767. Both texts must bring their own NUL.
struct Conference {
  int read_security = 10;
  int networked = 0;
  int user_deletion = 1;
  int pack_backup = 0;
  int purge_age = 30;
  int private_conference = 0;
  int fido_net_mail = 0;
  int alias_conference = 0;
  int post_security = 20;
  int no_private_posts = 0;
  int no_public_posts = 0;
  std::string description = std::string("General Chat") + '\0';
  std::string network_name = std::string(1, '\0');
};

// Ten numbers fill bytes 0 to 19, the two texts have 41 bytes each from 20 and from 61, and one
// last number sits at 106. Starting from 256 NULs keeps the unused tail of a short text empty. The
// offsets must agree with the ones the report reads, or values turn up on the wrong lines.
std::string RecordOf(const Conference& c) {
  std::string record(256, '\0');
  PutInt16(record, 0, c.read_security);
  PutInt16(record, 2, c.networked);
  PutInt16(record, 4, c.user_deletion);
  PutInt16(record, 6, c.pack_backup);
  PutInt16(record, 8, c.purge_age);
  PutInt16(record, 10, c.private_conference);
  PutInt16(record, 12, c.fido_net_mail);
  PutInt16(record, 14, c.alias_conference);
  PutInt16(record, 16, c.post_security);
  PutInt16(record, 18, c.no_private_posts);
  PutText(record, 20, c.description);
  PutText(record, 61, c.network_name);
  // This flag lies apart from its sibling at 18, with junk on both sides (102 to 105 and 108
  // onward), so a read at a neighbouring offset gives neither 0 nor 1.
  PutInt16(record, 106, c.no_public_posts);
  // The bytes no line reads hold junk: they must not show anywhere.
  PutText(record, 102, "\x7f\x7f\x7f\x7f");
  // 108 + 148 = 256, so the junk ends exactly with the record and the next record still starts on
  // its boundary.
  PutText(record, 108, std::string(148, '\xee'));
  return record;
}

// Splits printed output into its pages, each ended by the form-feed line.
std::vector<std::string> PagesOf(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  // The mark is three bytes long, so the next page starts at end + 3. Empty output gives no pages
  // and passes the check after the loop.
  for (std::size_t end; (end = text.find("\f\r\n", start)) != std::string::npos; start = end + 3) {
    // The page keeps its own form-feed line, which is why a page counts 21 lines and not 20.
    pages.push_back(text.substr(start, end + 3 - start));
  }
  EXPECT_EQ(start, text.size()) << "output after the last form feed";
  return pages;
}

TEST(ConferenceReport, PrintedPagesByteForByteWithThePartialRecordIgnored) {
  TestBbs bbs;
  Conference first;
  Conference second;
  // A negative number puts its sign where a positive one has a blank: ":-5 " against ": 10 ". The
  // blank after the number is printed in both cases.
  second.read_security = -5;
  second.networked = 1;
  second.user_deletion = 0;
  second.pack_backup = 1;
  second.purge_age = 365;
  second.private_conference = 1;
  second.fido_net_mail = 1;
  second.alias_conference = 1;
  // The largest value a signed 16-bit field can hold.
  second.post_security = 32767;
  second.no_private_posts = 1;
  second.no_public_posts = 1;
  // The longest text that still ends properly: 40 letters and the NUL fill bytes 20 to 60, and the
  // network name starts at 61.
  second.description = std::string(40, 'D') + '\0';
  second.network_name = std::string("FidoNet") + '\0';
  // 300 bytes past the second record's start: a partial third record, never read.
  bbs.WriteData(kDataFile, RecordOf(first) + RecordOf(second) + std::string(44, 'x'));

  const std::string nine(9, ' ');
  // Builds one expected page: seven lines up to and including the blank one under the heading,
  // then the 13 value lines, then the form-feed line, 21 in all.
  auto page = [&](const std::string& heading, const std::vector<std::string>& lines) {
    std::string text = std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software\r\n\r\n" +
                       std::string(21, ' ') + "Velbox Message Conference Information\r\n\r\n\r\n" + nine + heading +
                       "\r\n\r\n";
    for (const std::string& line : lines) text += nine + line + "\r\n";
    return text + "\f\r\n";
  };
  const std::string expected =
      page("Message Conference Record Number 1 of 2",
           {"Conference Description.. : General Chat", "Read Message Security... : 10 ",
            "Post Message Security... : 20 ", "Private Conference...... : No", "Alias Conference........ : No",
            "Allow Private Posts..... : Yes", "Allow Public Posts...... : Yes", "Networked Conference.... : No",
            "Network................. : ", "Fido-Style NetMail Conf. : No", "User Message Deletion... : Allowed",
            "Purge Msgs Older Than... : 30 ", "Msg Pack Backup File.... : No"}) +
      page("Message Conference Record Number 2 of 2",
           {"Conference Description.. : " + std::string(40, 'D'), "Read Message Security... :-5 ",
            "Post Message Security... : 32767 ", "Private Conference...... : Yes",
            "Alias Conference........ : Yes", "Allow Private Posts..... : No", "Allow Public Posts...... : No",
            "Networked Conference.... : Yes", "Network................. : FidoNet",
            "Fido-Style NetMail Conf. : Yes", "User Message Deletion... : Not Allowed",
            "Purge Msgs Older Than... : 365 ", "Msg Pack Backup File.... : Yes"});
  // The file holds 256 + 256 + 44 bytes, so the "of 2" in both headings also shows that the record
  // count is rounded down.
  EXPECT_EQ(bbs.PrintToFile(kConferences, "MESSAGE.TXT"), expected);
  EXPECT_EQ(LinesOf(expected).size(), 42u);  // two pages of 21 lines
}

// Three rules are told apart here. Private, alias, networked, NetMail and pack flags show Yes for
// the nonzero values tried. The two "no posts" flags show No for exactly 1 and Yes for 0, 2 or -1.
// User deletion shows Not Allowed for 0 and Allowed otherwise. The value 257 has a low byte of 1,
// so its Yes proves that the whole 16-bit number is compared.
TEST(ConferenceReport, FlagRulesDifferFromLineToLine) {
  // The field and the value stored in it, one record for each row; the line (1 to 13) and
  // what it shows.
  const testing::Case<std::tuple<int Conference::*, int>, std::tuple<std::size_t, std::string>> cases[] = {
      {{&Conference::private_conference, 0}, {4, "Private Conference...... : No"}},
      {{&Conference::private_conference, 2}, {4, "Private Conference...... : Yes"}},
      {{&Conference::private_conference, -1}, {4, "Private Conference...... : Yes"}},
      {{&Conference::alias_conference, 2}, {5, "Alias Conference........ : Yes"}},
      {{&Conference::no_private_posts, 0}, {6, "Allow Private Posts..... : Yes"}},
      {{&Conference::no_private_posts, 1}, {6, "Allow Private Posts..... : No"}},
      {{&Conference::no_private_posts, 2}, {6, "Allow Private Posts..... : Yes"}},
      {{&Conference::no_private_posts, -1}, {6, "Allow Private Posts..... : Yes"}},
      {{&Conference::no_public_posts, 1}, {7, "Allow Public Posts...... : No"}},
      {{&Conference::no_public_posts, 257}, {7, "Allow Public Posts...... : Yes"}},
      {{&Conference::networked, -1}, {8, "Networked Conference.... : Yes"}},
      {{&Conference::fido_net_mail, 2}, {10, "Fido-Style NetMail Conf. : Yes"}},
      {{&Conference::user_deletion, 0}, {11, "User Message Deletion... : Not Allowed"}},
      {{&Conference::user_deletion, 2}, {11, "User Message Deletion... : Allowed"}},
      {{&Conference::user_deletion, -1}, {11, "User Message Deletion... : Allowed"}},
      {{&Conference::purge_age, 0}, {12, "Purge Msgs Older Than... : 0 "}},
      {{&Conference::purge_age, -32768}, {12, "Purge Msgs Older Than... :-32768 "}},
      {{&Conference::pack_backup, -1}, {13, "Msg Pack Backup File.... : Yes"}},
  };
  TestBbs bbs;
  std::string file;
  for (const auto& row : cases) {
    const auto& [field, value] = row.input;
    Conference conference;
    // The row names its field by a member pointer. The other fields keep their defaults, so a
    // wrong line can be traced to this one value.
    conference.*field = value;
    // Records follow the order of the rows, so page i belongs to cases[i].
    file += RecordOf(conference);
  }
  bbs.WriteData(kDataFile, file);
  const auto pages = PagesOf(bbs.PrintToFile(kConferences, "MESSAGE.TXT"));
  // Stops here on a wrong count, because the loop below uses one index for both pages and cases.
  ASSERT_EQ(pages.size(), std::size(cases));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1) + ": " + testing::DescribeCase(cases[i]));
    const auto& [line, shown] = cases[i].expected;
    const auto lines = LinesOf(pages[i]);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[7 + line - 1], AtColumn10(shown));
  }
}

TEST(ConferenceReport, MissingDirectoryIsAFaultAndCreatesNothing) {
  TestBbs bbs;
  // F answers the destination prompt and the blank passes the file notice. The fifth wait is then
  // the menu bar with the fault on it.
  const auto waits = bbs.Run(kConferences, {OrdinaryKey('F'), OrdinaryKey(' ')});
  ASSERT_EQ(waits.size(), 5u);
  ExpectFaultNoticeBack(waits.back(), "\\MWORK\\MCONF.DAT could not be read", "/");
  // The reason names the directory and not the file, which tells a missing MWORK from a missing
  // MCONF.DAT.
  EXPECT_NE(RowText(waits.back(), 22).find("/MWORK does not exist"), std::string::npos);
  EXPECT_EQ(bbs.Report("MESSAGE.TXT"), "");
  EXPECT_FALSE(std::filesystem::exists(bbs.Data("MWORK")));
}

TEST(ConferenceReport, ViewShowsOneConferencePerPage) {
  TestBbs bbs;
  Conference first;
  first.network_name = std::string("VelNet") + '\0';
  Conference second;
  second.description = std::string("Sysop Corner") + '\0';
  second.private_conference = 1;
  bbs.WriteData(kDataFile, RecordOf(first) + RecordOf(second));
  // A small "s" chooses the screen as well as a capital one. The letter x leaves page 1 and the
  // Down key leaves page 2.
  const auto waits = bbs.Run(kConferences, {OrdinaryKey('s'), OrdinaryKey('x'), keys::kDown});
  // Three waits up to the destination prompt, one for each of the two pages, and one back at the
  // menu.
  ASSERT_EQ(waits.size(), 6u);
  // Index 3 is the first page, after the prompt's wait. Numbers are compared here without the
  // blank that follows them in print.
  ExpectViewRows(waits[3], PageRows("Message Conference Record Number 1 of 2",
                                    {"Conference Description.. : General Chat", "Read Message Security... : 10",
                                     "Post Message Security... : 20", "Private Conference...... : No",
                                     "Alias Conference........ : No", "Allow Private Posts..... : Yes",
                                     "Allow Public Posts...... : Yes", "Networked Conference.... : No",
                                     "Network................. : VelNet", "Fido-Style NetMail Conf. : No",
                                     "User Message Deletion... : Allowed", "Purge Msgs Older Than... : 30",
                                     "Msg Pack Backup File.... : No"}));
  EXPECT_FALSE(waits[3].CursorVisible());
  // The second page is cleared first: nothing of the first conference stays.
  ExpectViewRows(waits[4], PageRows("Message Conference Record Number 2 of 2",
                                    {"Conference Description.. : Sysop Corner", "Read Message Security... : 10",
                                     "Post Message Security... : 20", "Private Conference...... : Yes",
                                     "Alias Conference........ : No", "Allow Private Posts..... : Yes",
                                     "Allow Public Posts...... : Yes", "Networked Conference.... : No",
                                     "Network................. : ", "Fido-Style NetMail Conf. : No",
                                     "User Message Deletion... : Allowed", "Purge Msgs Older Than... : 30",
                                     "Msg Pack Backup File.... : No"}));
  ExpectMenuBack(waits[5]);  // an extended key after the last conference ends the view
}

}  // namespace
}  // namespace quillmark
