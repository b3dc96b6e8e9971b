#include "batch/report_names.h"

#include "base/ascii_text.h"

namespace quillmark {

const ListedReport* FindNamedReport(std::string_view given) {
  if (given.empty()) return nullptr;
  const std::string wanted = LowerCasedAscii(std::string(given));
  const ListedReport* found = nullptr;
  for (const ListedReport& listed : ListedReports()) {
    if (listed.name == wanted) return &listed;
    if (listed.name.starts_with(wanted)) {
      if (found) return nullptr;  // a prefix of two names says neither
      found = &listed;
    }
  }
  return found;
}

std::string NamedReportList() {
  std::string list;
  for (const ListedReport& listed : ListedReports()) {
    if (!list.empty()) list += ", ";
    list += listed.name;
  }
  return list;
}

}  // namespace quillmark
