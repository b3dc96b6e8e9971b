#pragma once
// The export formats and their names on the command line, in the order the help lists them.
#include <array>
#include <optional>
#include <string_view>

namespace quillmark {

enum class ExportFormat { kCsv, kJsonLines, kJson, kSqlite, kHtml };

struct NamedExportFormat {
  std::string_view name;
  ExportFormat format;
};

inline constexpr std::array kExportFormats = {
    NamedExportFormat{"csv", ExportFormat::kCsv},
    NamedExportFormat{"jsonl", ExportFormat::kJsonLines},
    NamedExportFormat{"json", ExportFormat::kJson},
    NamedExportFormat{"sqlite", ExportFormat::kSqlite},
    NamedExportFormat{"html", ExportFormat::kHtml},
};

// The format of that name (in lower case), if there is one.
constexpr std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const NamedExportFormat& named : kExportFormats) {
    if (named.name == name) return named.format;
  }
  return std::nullopt;
}

}  // namespace quillmark
