#pragma once
// The reports by the names the batch commands take: system, node, users, conferences,
// file-areas, events, daily-limits.
#include <span>
#include <string>
#include <string_view>

#include "reports/report_frame.h"

namespace quillmark {

struct NamedReport {
  std::string_view name;
  const ReportDescription* report;
};

std::span<const NamedReport> NamedReports();

// The report a name stands for: the whole name or a prefix of only one, letters in either
// case. Nothing when no report or several match.
const NamedReport* FindNamedReport(std::string_view given);

// "system, node, users, ...": for usage messages.
std::string NamedReportList();

}  // namespace quillmark
