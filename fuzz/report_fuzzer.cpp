// Feeds arbitrary bytes to one report as its data file and runs the report through the
// whole program: to the report file, to a printer port (whose lines must keep to 80
// characters) and through the screen view; then exports its records as a batch run does,
// damaged ones skipped, and reads every JSON line back. Built once per report.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/batch_board.h"
#include "batch/export_fields.h"
#include "batch/report_names.h"

#include "fuzz_support.h"

#ifndef FUZZ_MENU_LETTER
#error "FUZZ_MENU_LETTER and FUZZ_DATA_FILE name the report"
#endif

namespace {

using quillmark::DosKey;
namespace support = quillmark::support;
namespace fuzzing = quillmark::fuzzing;

const support::TempDir& Directory() {
  static const support::TempDir directory;
  static const bool configured = [] {
    // A relative home path: upper-casing an absolute temporary path would make every open
    // search its directories by case.
    support::WriteFile(directory / "QUILMARK.CFG", ".\r\nLPT1\r\n");
    std::filesystem::create_directories(directory / "MWORK");
    std::filesystem::create_directories(directory / "NWORK");
    return true;
  }();
  (void)configured;
  return directory;
}

class TextSink : public quillmark::OutputSink {
 public:
  void Write(std::string_view text) override { written += text; }
  void Close() override {}
  std::string written;
};

// The report's records in JSON Lines, as `quillmark export NAME --format jsonl
// --skip-damaged` writes them: every line must be a JSON object of the export's fields.
void ExportAndReadBack(const std::filesystem::path& directory) {
  std::string name = FUZZ_REPORT_NAME;
  for (char& c : name) c = c == '_' ? '-' : c;
  const quillmark::ListedReport* named = quillmark::FindNamedReport(name);
  fuzzing::Require(named != nullptr);
  quillmark::BatchBoard board(directory, {.config = std::nullopt, .home = "."});
  const quillmark::ReportRun run = board.RunOf(*named->report);
  TextSink sink;
  const auto writer = quillmark::MakeTextExportWriter(quillmark::ExportFormat::kJsonLines, sink);
  quillmark::ExportRecordValues values(quillmark::ExportColumnsOf(*named->report), quillmark::DateForm::kIso);
  writer->Begin(quillmark::ColumnHeadsOf(values.Columns()));
  try {
    quillmark::ForEachRecord(
        run, *named->report, [] {}, [&](const quillmark::StoredRecord& stored) { writer->Write(values.Of(stored)); },
        [](const quillmark::DamagedRecord&) {});
  } catch (const quillmark::RuntimeFault&) {
    // A daily-limits row that ends early ends the export; the rows before it stay.
  }
  writer->Finish();
  std::size_t start = 0;
  for (std::size_t end; (end = sink.written.find('\n', start)) != std::string::npos; start = end + 1) {
    const auto record = nlohmann::ordered_json::parse(sink.written.substr(start, end - start), nullptr, false);
    fuzzing::Require(record.is_object() && record.size() == values.Columns().size());
  }
  fuzzing::Require(start == sink.written.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto data_path = Directory() / FUZZ_DATA_FILE;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  support::WriteFile(data_path, bytes);

  const DosKey alt_p = quillmark::keys::kAltP;
  const DosKey alt_x = quillmark::keys::kAltX;
  const DosKey letter = quillmark::OrdinaryKey(FUZZ_MENU_LETTER);
  // One run of the program: the report to File, to a printer port, then on screen (last,
  // since a view may have more pages than keys). A report that ends early leaves its
  // remaining keys to the menu bar, which ignores them.
  std::vector<DosKey> keys = {alt_p, letter, quillmark::OrdinaryKey('F'), quillmark::keys::kEnter,
                              alt_p, letter, quillmark::OrdinaryKey('P'), quillmark::keys::kEnter,
                              alt_p, letter, quillmark::OrdinaryKey('S')};
  for (int page = 0; page < 24; ++page) keys.push_back(quillmark::OrdinaryKey(' '));
  keys.push_back(alt_x);
  fuzzing::PortWidthPrinter printer;
  fuzzing::RunProgram(std::move(keys), Directory().Path(), printer);

  ExportAndReadBack(Directory().Path());

  // The reports and the export only read their data file.
  fuzzing::Require(support::ReadFile(data_path) == bytes);
  return 0;
}
