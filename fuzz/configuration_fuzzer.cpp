// Feeds arbitrary bytes to the start-up as QUILMARK.CFG, over a scratch tree that has a
// board in several spellings of case, a file where a directory is expected, a symlink
// loop and a link back up the tree. The configuration is read by the real start-up; the
// seven data file paths and the printer are mapped the DOS way. When every data file lies
// inside the tree, each is opened as the reports open it (a missing one created empty),
// and afterwards the tree may differ only by such empty files, removed again for the next
// input. Nothing is opened or created outside the tree: a configuration that leads out of
// it is only mapped, and a printer that is no port is only mapped.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "base/ascii_text.h"
#include "base/runtime_fault.h"
#include "fuzz_support.h"
#include "host/dos_path.h"
#include "host/record_file.h"
#include "reports/report_list.h"

namespace {

namespace fs = std::filesystem;
using quillmark::DosKey;
namespace support = quillmark::support;
namespace fuzzing = quillmark::fuzzing;

// A file name that is one of the reports' data files: "USERS.DAT".
bool IsDataFileName(const std::string& name) {
  for (const std::string_view path : quillmark::BoardDataPaths()) {
    if (quillmark::DosFileName(path) == name) return true;
  }
  return false;
}

void WriteBoard(const fs::path& home, bool lower_case) {
  const auto name = [lower_case](std::string text) {
    return lower_case ? quillmark::LowerCasedAscii(std::move(text)) : text;
  };
  support::WriteFile(home / name("SYSDAT1.DAT"), std::string(8, 'x'));
  support::WriteFile(home / name("NODE.DAT"), "");
  support::WriteFile(home / name("MWORK") / name("USERS.DAT"), std::string(300, '\0'));
  support::WriteFile(home / name("MWORK") / name("MCONF.DAT"), "");
  support::WriteFile(home / name("MWORK") / name("DLIMITS.DAT"), "10,60,3,60,5,100000\r\n");
  fs::create_directories(home / name("NWORK"));  // EVENTS.DAT and FAREA.DAT are missing
}

struct Tree {
  Tree() : canonical_root(fs::canonical(root.Path())), work(canonical_root / "work") {
    WriteBoard(work / "BOARD", false);
    WriteBoard(work / "board", true);
    WriteBoard(work / "Velbox" / "Nested", false);
    support::WriteFile(work / "PLAIN.TXT", "a file, not a directory");
    fs::create_symlink("LOOP", work / "LOOP");
    fs::create_symlink("..", work / "UP");
    fs::create_symlink("BOARD", work / "LINK");
  }

  support::TempDir root;
  fs::path canonical_root;
  fs::path work;  // the program's current directory
};

const Tree& ScratchTree() {
  static const Tree tree;
  return tree;
}

bool Inside(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path& root = ScratchTree().canonical_root;
  const auto [root_end, ignored] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  return root_end == root.end();
}

// Every entry of the tree (symlinks not followed): a file's bytes, "dir", or "->target".
std::map<fs::path, std::string> Listing() {
  std::map<fs::path, std::string> entries;
  const fs::path& root = ScratchTree().canonical_root;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_symlink()) {
      entries[entry.path()] = "->" + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[entry.path()] = "dir";
    } else {
      entries[entry.path()] = support::ReadFile(entry.path());
    }
  }
  return entries;
}

// Printer ports take the text (their lines checked for width); any other name is only
// mapped as the printer maps it, never opened, since it may lead anywhere.
class ScratchPrinter : public quillmark::PrinterOpener {
 public:
  std::unique_ptr<quillmark::OutputSink> Open(const std::string& device,
                                              std::span<const quillmark::GuardedFile> = {}) override {
    if (quillmark::IsPrinterPort(device)) return ports_.Open(device);
    std::string_view name = device;
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    (void)quillmark::ResolveDosPath(name, ScratchTree().work);
    throw quillmark::RuntimeFault("not opened in a fuzz run");
  }

 private:
  fuzzing::PortWidthPrinter ports_;
};

struct Configuration {
  std::string home_path;
  std::string printer_device;
};

// The real start-up reads QUILMARK.CFG; Alt+X at the first menu.
Configuration ReadThroughStartUp(ScratchPrinter& printer) {
  support::ScriptedConsole console({quillmark::keys::kAltX}, support::ScriptedConsole::Screens::kNotKept);
  support::FixedClock clock;
  quillmark::ProgramState state(quillmark::Platform{console, clock, printer, ScratchTree().work});
  quillmark::RunQuillmark(state);
  return {state.board.home_path, state.board.printer_device};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Tree& tree = ScratchTree();
  static const std::map<fs::path, std::string> pristine = Listing();
  const std::string configuration_text(reinterpret_cast<const char*>(data), size);
  support::WriteFile(tree.work / "QUILMARK.CFG", configuration_text);

  ScratchPrinter printer;
  const Configuration configuration = ReadThroughStartUp(printer);
  // A NUL would cut the path short at the host, where this check cannot follow it.
  bool all_inside = configuration.home_path.find('\0') == std::string::npos;
  for (const std::string_view relative_path : quillmark::BoardDataPaths()) {
    const fs::path mapped = quillmark::ResolveDosPath(configuration.home_path + std::string(relative_path), tree.work);
    all_inside = all_inside && Inside(mapped);
  }
  if (all_inside) {
    // Opened as the reports open them: a missing record file is created empty.
    for (const std::string_view relative_path : quillmark::BoardDataPaths()) {
      try {
        (void)quillmark::RecordFile::Open(configuration.home_path + std::string(relative_path), tree.work, 128);
      } catch (const quillmark::RuntimeFault&) {
        // A directory that is missing or a name that is no regular file.
      }
    }
  }
  try {
    (void)printer.Open(configuration.printer_device);
  } catch (const quillmark::RuntimeFault&) {
    // Only a port opens here.
  }

  // Only empty data files where one was missing may have appeared, and nothing that was
  // there changed.
  auto after = Listing();
  const auto written = after.find(tree.work / "QUILMARK.CFG");
  fuzzing::Require(written != after.end() && written->second == configuration_text);
  after.erase(written);
  for (auto entry = after.begin(); entry != after.end();) {
    const auto& [path, content] = *entry;
    const auto known = pristine.find(path);
    if (known != pristine.end()) {
      fuzzing::Require(known->second == content);
      ++entry;
      continue;
    }
    fuzzing::Require(content.empty() && IsDataFileName(path.filename().string()));
    fs::remove(path);
    entry = after.erase(entry);
  }
  fuzzing::Require(after.size() == pristine.size());
  return 0;
}
