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

TEST(Printer, PortsOpenTheFirstDeviceThatExists) {
  struct Case {
    std::string device;
    std::vector<std::string> existing;
    std::string written;
  };
  const Case cases[] = {
      {"LPT1:", {"lp0", "usb/lp0"}, "lp0"},
      {"PRN:", {"lp0"}, "lp0"},
      {"LPT2:", {"lp0", "usb/lp1"}, "usb/lp1"},
      {"LPT3:", {"lp2"}, "lp2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Host host;
    for (const std::string& name : c.existing) WriteFile(host.dir / name, "before|");
    Print(host.Printer().Open(c.device), "page\r\n");
    for (const std::string& name : c.existing) {
      EXPECT_EQ(ReadFile(host.dir / name), name == c.written ? "before|page\r\n" : "before|") << name;
    }
  }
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
  EXPECT_EQ(ReadFile(host.dir / "spooled"), "page\r\n\f\r\n");

  WriteScript(host.dir / "broken", "exit 1");
  EXPECT_THROW(Print(host.Printer("broken").Open("LPT2:"), "page\r\n"), RuntimeFault);

  EXPECT_THROW(host.Printer("none").Open("LPT2:"), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(host.dir / "lp1"));
}

TEST(Printer, OtherNamesAreExistingHostFilesOpenedForAppending) {
  Host host;
  WriteFile(host.dir / "out" / "printer.txt", "old\r\n");
  Print(host.Printer().Open("OUT\\PRINTER.TXT:"), "new\r\n");
  EXPECT_EQ(ReadFile(host.dir / "out" / "printer.txt"), "old\r\nnew\r\n");

  EXPECT_THROW(host.Printer().Open("MISSING:"), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(host.dir / "MISSING"));
  EXPECT_THROW(host.Printer().Open("LPT4:"), RuntimeFault);
  EXPECT_THROW(host.Printer().Open("OUT:"), RuntimeFault);  // a directory
  EXPECT_THROW(host.Printer().Open(":"), RuntimeFault);
  // A FIFO that nobody reads is a fault at once, not a hang.
  ASSERT_EQ(::mkfifo((host.dir / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(host.Printer().Open("FIFO:"), RuntimeFault);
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
  EXPECT_EQ(spooled.substr(spooled.size() - 3), "\f\r\n");

  WriteScript(dir / "no-spooler", "exit 1");
  const auto failed = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('p'), keys::kEnter, keys::kAltP, keys::kEscape});
  ASSERT_EQ(failed.size(), 7u);
  ExpectFaultNoticeBack(failed[4], "Printing through no-spooler failed", "no-spooler ended with status 1");
}

}  // namespace
}  // namespace quillmark
