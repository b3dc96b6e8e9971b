// The printer device on the host: the port devices, the spooler, other device names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "host/printer.h"
#include "base/runtime_fault.h"
#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

// A spooler that dies leaves a pipe without a reader; the program ignores SIGPIPE, and so
// does this test while it runs.
class IgnoreBrokenPipes {
 public:
  IgnoreBrokenPipes() { previous_ = ::signal(SIGPIPE, SIG_IGN); }
  ~IgnoreBrokenPipes() { ::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int);
};

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
}

// A spooler that keeps its input in a file next to it.
void WriteCopyingSpooler(const std::filesystem::path& path, const std::filesystem::path& spooled) {
  WriteScript(path, "cat > '" + spooled.string() + "'");
}

struct Host {
  TempDir dir;
  HostPrinter Printer(const std::string& spooler = "none") const {
    PrinterHostSettings settings;
    settings.port_device_prefixes = {(dir / "lp").string(), (dir / "usb" / "lp").string()};
    settings.spooler_command = (dir / spooler).string();
    settings.current_directory = dir.Path();
    return HostPrinter(settings);
  }
};

void Print(std::unique_ptr<OutputSink> sink, const std::string& text) {
  sink->Write(text);
  sink->Close();
}

TEST(Printer, WhichNamesArePrinterPorts) {
  for (const char* port : {"LPT1:", "LPT2:", "LPT3:", "PRN:"}) EXPECT_TRUE(IsPrinterPort(port)) << port;
  for (const char* other : {"LPT4:", "LPT1", "COM1:", "printer.out:", ""}) EXPECT_FALSE(IsPrinterPort(other)) << other;
}

// Code page 437 letters, a NUL, a box corner and a page break, as the board stores them.
const std::string kBoardBytes = std::string("J\x81rgen Stra\xE1" "e\0\xC9\r\n\f\r\n", 20);

TEST(Printer, PortsOpenTheFirstDeviceThatExists) {
  // The port and the devices that exist; the device written.
  const testing::Case<std::tuple<std::string, std::vector<std::string>>, std::string> cases[] = {
      {{"LPT1:", {"lp0", "usb/lp0"}}, "lp0"},
      {{"PRN:", {"lp0"}}, "lp0"},
      {{"LPT2:", {"lp0", "usb/lp1"}}, "usb/lp1"},
      {{"LPT3:", {"lp2"}}, "lp2"},
  };
  testing::ForEachCase(cases, [](const std::string& device, const std::vector<std::string>& existing,
                                 const std::string& written) {
    Host host;
    for (const std::string& name : existing) WriteFile(host.dir / name, "before|");
    Print(host.Printer().Open(device), kBoardBytes);
    for (const std::string& name : existing) {
      EXPECT_EQ(ReadFile(host.dir / name), name == written ? "before|" + kBoardBytes : "before|") << name;
    }
  });
}

TEST(Printer, PortDeviceThatRefusesTheOpenFallsBackToTheNext) {
  Host host;
  std::filesystem::create_directories(host.dir / "lp0");  // exists, but cannot be opened for writing
  WriteFile(host.dir / "usb" / "lp0", "");
  Print(host.Printer().Open("LPT1:"), "page\r\n");
  EXPECT_EQ(ReadFile(host.dir / "usb" / "lp0"), "page\r\n");
  std::filesystem::remove(host.dir / "usb" / "lp0");
  EXPECT_THROW(host.Printer().Open("LPT1:"), RuntimeFault);
}

TEST(Printer, PortWithoutDeviceUsesTheSpoolerOrFails) {
  IgnoreBrokenPipes ignore;
  Host host;
  WriteFile(host.dir / "lp0", "");  // LPT1's device, not LPT2's
  WriteCopyingSpooler(host.dir / "spool", host.dir / "spooled");
  Print(host.Printer("spool").Open("LPT2:"), "page\r\n\f\r\n");
  EXPECT_EQ(ReadFile(host.dir / "spooled"), "page\r\n\f");

  WriteScript(host.dir / "broken", "exit 1");
  EXPECT_THROW(Print(host.Printer("broken").Open("LPT2:"), "page\r\n"), RuntimeFault);

  EXPECT_THROW(host.Printer("none").Open("LPT2:"), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(host.dir / "lp1"));
}

TEST(Printer, OtherNamesAreExistingHostFilesOpenedForAppending) {
  Host host;
  WriteFile(host.dir / "out" / "printer.txt", "old\r\n");
  Print(host.Printer().Open("OUT\\PRINTER.TXT:"), kBoardBytes);
  EXPECT_EQ(ReadFile(host.dir / "out" / "printer.txt"), "old\r\n" + kBoardBytes);

  EXPECT_THROW(host.Printer().Open("MISSING:"), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(host.dir / "MISSING"));
  EXPECT_THROW(host.Printer().Open("LPT4:"), RuntimeFault);
  EXPECT_THROW(host.Printer().Open("OUT:"), RuntimeFault);  // a directory
  EXPECT_THROW(host.Printer().Open(":"), RuntimeFault);
  // A FIFO that nobody reads is a fault at once, not a hang.
  ASSERT_EQ(::mkfifo((host.dir / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(host.Printer().Open("FIFO:"), RuntimeFault);
}

// The spooler reads text as UTF-8 and types a job by its bytes unless told: it gets each
// byte as its glyph and is told the job is plain text.
TEST(Printer, TheSpoolerGetsUtf8TextAndIsToldItIsText) {
  IgnoreBrokenPipes ignore;
  Host host;
  WriteScript(host.dir / "lp", "for word in \"$@\"; do echo \"[$word]\"; done > '" + (host.dir / "words").string() +
                                   "'\ncat > '" + (host.dir / "spooled").string() + "'");
  Print(host.Printer("lp").Open("LPT1:"), kBoardBytes);
  EXPECT_EQ(ReadFile(host.dir / "spooled"), "Jürgen Straße ╔\r\n\f");  // no blank sheet after the last page
  EXPECT_EQ(ReadFile(host.dir / "words"), "[-o]\n[document-format=text/plain]\n");
}

// A failing spooler's own first line is the fault's reason, whether it fails after taking
// the whole report or before; a spooler that says nothing leaves its status. What it says
// is read no further than its first 200 bytes, and no control byte of it is kept.
TEST(Printer, AFailingSpoolersFirstLineIsTheReason) {
  IgnoreBrokenPipes ignore;
  const std::string whole_report = "cat > /dev/null; ";
  const std::string long_line(300, 'x');
  // The spooler's script and the report (up to a megabyte); the fault's reason.
  const testing::Case<std::tuple<std::string, std::string>, std::string> cases[] = {
      {{whole_report + "echo 'lp: No default destination.' >&2; echo more >&2; exit 1", "page\r\n"},
       "lp: No default destination.", "after the job"},
      {{"echo 'lp: The printer or class does not exist.' >&2; exec 0<&-; exit 1", std::string(1 << 20, 'x')},
       "lp: The printer or class does not exist.", "before the job"},
      {{whole_report + "exit 3", "page\r\n"}, "lp ended with status 3", "nothing said"},
      {{whole_report + "echo >&2; echo later >&2; exit 1", "page\r\n"}, "lp ended with status 1", "only a blank line"},
      {{whole_report + "echo " + long_line + " >&2; exit 1", "page\r\n"}, long_line.substr(0, 200), "a long line"},
      {{whole_report + "printf ' lp:\\033[2Jgone\\r\\n' >&2; exit 1", "page\r\n"}, "lp:?[2Jgone", "control bytes"},
      {{whole_report + "echo 'lp: a warning' >&2; exit 0", "page\r\n"}, "", "success says nothing"},
  };
  testing::ForEachNamedCase(cases, [](const std::string& script, const std::string& report,
                                      const std::string& expected_reason) {
    Host host;
    WriteScript(host.dir / "lp", script);
    std::string reason;
    try {
      Print(host.Printer("lp").Open("LPT1:"), report);
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.WhatFailed(), "Printing through lp failed");
      reason = fault.Reason();
    }
    EXPECT_EQ(reason, expected_reason);
  });
}

// The whole program: ProgramUnderTest hands "no-spooler" in its directory as the spooler.
TEST(Printer, SystemReportThroughTheSpooler) {
  IgnoreBrokenPipes ignore;
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string(), "LPT1");
  WriteFile(dir / "SYSDAT1.DAT", "");
  WriteCopyingSpooler(dir / "no-spooler", dir / "spooled");
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('p'), keys::kEnter});
  ASSERT_EQ(waits.size(), 5u);
  ExpectMenuBack(waits[4]);
  const std::string spooled = ReadFile(dir / "spooled");
  EXPECT_EQ(spooled.substr(0, 63), std::string(17, ' ') + std::string(kProgramBanner) + "\r\n");
  EXPECT_EQ(spooled.substr(spooled.size() - 3), "\r\n\f");  // the job ends at its last page

  WriteScript(dir / "no-spooler", "exit 1");
  const auto failed = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('p'), keys::kEnter, keys::kAltP, keys::kEscape});
  ASSERT_EQ(failed.size(), 7u);
  ExpectFaultNoticeBack(failed[4], "Printing through no-spooler failed", "no-spooler ended with status 1");

  WriteScript(dir / "no-spooler", "cat > /dev/null; echo 'lp: No default destination.' >&2; exit 1");
  const auto said = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('p'), keys::kEnter, keys::kAltP, keys::kEscape});
  ASSERT_EQ(said.size(), 7u);
  ExpectFaultNoticeBack(said[4], "Printing through no-spooler failed", "lp: No default destination.");
}

}  // namespace
}  // namespace quillmark
