// Quillmark: the report and print utility for the Velbox BBS data files.
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/clock.h"
#include "host/printer.h"
#include "terminal/terminal.h"
#include "app/main_loop.h"

int main() {
  // The command line and the environment are not read for settings: QUILMARK.CFG is.
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  ::signal(SIGPIPE, SIG_IGN);  // a spooler that dies shows as a failed write instead

  std::error_code error;
  const std::filesystem::path current_directory = std::filesystem::current_path(error);
  if (error) {
    std::fprintf(stderr, "quillmark: cannot read the current directory\n");
    return 2;
  }
  try {
    quillmark::Terminal terminal;
    quillmark::HostClock clock;
    quillmark::PrinterHostSettings printer_settings;
    printer_settings.current_directory = current_directory;
    quillmark::HostPrinter printer(printer_settings);
    quillmark::ProgramState state(quillmark::Platform{terminal, clock, printer, current_directory});
    try {
      return quillmark::RunQuillmark(state);
    } catch (const quillmark::InputEnded&) {
      return 1;
    }
  } catch (const quillmark::NoTerminal& problem) {
    std::fprintf(stderr, "quillmark: %s\n", problem.what());
    return 2;
  }
}
