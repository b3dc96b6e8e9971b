// What the host's faults say: what failed in the sysop's words, and the host's reason.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "base/runtime_fault.h"
#include "base/visible_text.h"
#include "host/printer.h"
#include "host/record_file.h"
#include "host/text_reader.h"
#include "test_support.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

// What makes the board's state and what then fails; the fault's headline and its reason
// (DIR stands for the test directory).
using OnBoard = std::function<void(const TempDir& dir)>;
// Each row holds two steps, the two expected texts and a name. The steps are kept as functions
// because they need the directory of the test run and must not act while the table is built. The
// rows cover record files, the comma-separated table and printers. The two 70,000-character values
// exceed the 65,536 limit, one unquoted and one with an open quote, so neither form may read on
// without end. The FIFO row has no reader, and opening it must report that instead of waiting for
// one.
const testing::Case<std::tuple<OnBoard, OnBoard>, std::tuple<std::string, std::string>> kCases[] = {
    {{[](const TempDir&) {},
      [](const TempDir& d) { RecordFile::Open(d.Path().string(), "\\MWORK\\USERS.DAT", d.Path(), 256); }},
     {"\\MWORK\\USERS.DAT could not be read", "DIR/MWORK does not exist"},
     "missing directory"},
    {{[](const TempDir& d) { WriteFile(d / "MWORK", "x"); },
      [](const TempDir& d) { RecordFile::Open(d.Path().string(), "\\MWORK\\USERS.DAT", d.Path(), 256); }},
     {"\\MWORK\\USERS.DAT could not be read", "DIR/MWORK is not a directory"},
     "file where the directory should be"},
    {{[](const TempDir& d) { fs::create_directories(d / "NODE.DAT"); },
      [](const TempDir& d) { RecordFile::Open(d.Path().string(), "\\NODE.DAT", d.Path(), 256); }},
     {"\\NODE.DAT could not be read", "DIR/NODE.DAT is a directory"},
     "directory where the file should be"},
    // Trimming takes blanks only: what else an editor left is shown, not hidden.
    {{[](const TempDir&) {},
      [](const TempDir& d) { RecordFile::Open(d.Path().string() + "/MYBOARD\t", "\\SYSDAT1.DAT", d.Path(), 262); }},
     {"\\SYSDAT1.DAT could not be read", "DIR/MYBOARD\\t does not exist"},
     "home path with a trailing tab"},
    {{[](const TempDir&) {},
      [](const TempDir& d) { RecordFile::Open(d.Path().string() + "/MY\u200BBOARD", "\\NODE.DAT", d.Path(), 256); }},
     {"\\NODE.DAT could not be read", "DIR/MY<U+200B>BOARD does not exist"},
     "home path with a zero-width space"},
    {{[](const TempDir&) {},
      [](const TempDir& d) { RecordFile::Open("", "\\SYSDAT1.DAT", d.Path(), 262); }},
     {"\\SYSDAT1.DAT could not be read", "QUILMARK.CFG names no BBS home directory"},
     "no home path"},
    {{[](const TempDir& d) { fs::create_directories(d / "MWORK"); },
      [](const TempDir& d) { CommaValueReader::Open(d.Path().string(), "\\MWORK\\DLIMITS.DAT", d.Path()); }},
     {"\\MWORK\\DLIMITS.DAT could not be read", "DIR/MWORK/DLIMITS.DAT does not exist"},
     "missing table"},
    {{[](const TempDir& d) { WriteFile(d / "MWORK" / "DLIMITS.DAT", std::string(70000, '\0')); },
      [](const TempDir& d) { CommaValueReader::Open(d.Path().string(), "\\MWORK\\DLIMITS.DAT", d.Path()).ReadValue(); }},
     {"DLIMITS.DAT looks damaged", "a value of more than 65,536 characters"},
     "endless value"},
    {{[](const TempDir& d) { WriteFile(d / "MWORK" / "DLIMITS.DAT", "\"" + std::string(70000, 'x')); },
      [](const TempDir& d) { CommaValueReader::Open(d.Path().string(), "\\MWORK\\DLIMITS.DAT", d.Path()).ReadValue(); }},
     {"DLIMITS.DAT looks damaged", "a value of more than 65,536 characters"},
     "endless quoted value"},
    {{[](const TempDir&) {},
      [](const TempDir& d) { HostPrinter(testing::TestPrinterSettings(d.Path())).Open("LPT1:"); }},
     {"Printer LPT1 could not be opened", "no DIR/dev-lp0 or DIR/no-spooler command on this host"},
     "printer port"},
    {{[](const TempDir& d) { ::mkfifo((d / "dev-lp0").c_str(), 0600); },
      [](const TempDir& d) { HostPrinter(testing::TestPrinterSettings(d.Path())).Open("LPT1:"); }},
     {"Printer LPT1 could not be opened",
      "DIR/dev-lp0: it is a FIFO that no program is reading; no DIR/no-spooler command on this host"},
     "printer port refusing"},
    {{[](const TempDir&) {},
      [](const TempDir& d) { HostPrinter(testing::TestPrinterSettings(d.Path())).Open(""); }},
     {"The printer could not be opened", "QUILMARK.CFG names no printer on its line 2"},
     "no printer line"},
    {{[](const TempDir&) {},
      [](const TempDir& d) { HostPrinter(testing::TestPrinterSettings(d.Path())).Open("SPOOL.FIFO:"); }},
     {"Printer SPOOL.FIFO could not be opened", "DIR/SPOOL.FIFO does not exist (a printer is never created)"},
     "missing printer path"},
};

TEST(HostFaultTexts, SayWhatFailedAndWhy) {
  // The two tuples of a row arrive as four separate arguments, in the order they have in the
  // table.
  testing::ForEachNamedCase(kCases, [](const OnBoard& make, const OnBoard& run, const std::string& headline,
                                       const std::string& reason_on_dir) {
    // A new directory for each row keeps a file or FIFO made for one case out of the next.
    TempDir dir;
    make(dir);
    std::string reason = reason_on_dir;
    // Puts the real path in place of each DIR, twice in the printer port rows. The search starts
    // again from the front after a replacement, so the test directory's own path must not contain
    // DIR. It is case-sensitive and leaves words such as "directory" alone. The headline is
    // compared as written, so a row must not use DIR there.
    for (std::size_t at; (at = reason.find("DIR")) != std::string::npos;) reason.replace(at, 3, dir.Path().string());
    // EXPECT_THROW would show the type of the fault but not its texts, so the fault is caught here
    // and its parts are compared.
    try {
      run(dir);
      // Reached when the step returns normally; without it a row that raised nothing would pass.
      ADD_FAILURE() << "no fault";
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.WhatFailed(), headline);
      EXPECT_EQ(fault.Reason(), reason);
      // what() joins the two parts with a colon and a blank, so code that knows just
      // std::exception still gets the full message.
      EXPECT_EQ(std::string(fault.what()), headline + ": " + reason);
    }
  });
}

// Three notations are in use. Tab, carriage return and line feed get their letter escapes, and
// other control characters become \x and two hex digits. Characters that are valid UTF-8 but leave
// no mark, such as a byte order mark or a zero-width space, become their code point in angle
// brackets. Bytes that do not form UTF-8 are written one by one in hex: the cut-off sequence E2 80
// gives \xE2\x80. An ordinary blank stays a blank, even right after a broken byte.
TEST(VisibleText, WritesOutWhatShowsNoInk) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\VELBOX\\MWORK", "C:\\VELBOX\\MWORK"},  // backslashes stay
      {"/srv/bbs\t", "/srv/bbs\\t"},
      {"a\r\nb\x01\x7F", "a\\r\\nb\\x01\\x7F"},
      {"\xEF\xBB\xBF/srv", "<U+FEFF>/srv"},
      {"no\u00A0break zero\u200Bwidth \u2066isolate\u2069", "no<U+00A0>break zero<U+200B>width <U+2066>isolate<U+2069>"},
      {"caf\u00E9 \u263A \u2500", "caf\u00E9 \u263A \u2500"},  // letters and symbols stay
      {"\xC3 \xE2\x80 \xFF \xC0\xAF", "\\xC3 \\xE2\\x80 \\xFF \\xC0\\xAF"},  // no UTF-8
  };
  // PrintToString makes the raw bytes of a failing row readable in the test log. The leading
  // colons are needed because plain testing means quillmark::testing inside this namespace.
  for (const auto& [text, shown] : cases) EXPECT_EQ(VisibleText(text), shown) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace quillmark
