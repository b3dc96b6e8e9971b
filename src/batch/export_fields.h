#pragma once
// Which fields of a report's records an export writes, in which order, and how each
// report line's display text becomes a typed value. The texts come from the reports' own
// decoding, so an export can never say something the report does not.
#include <span>
#include <string_view>
#include <vector>

#include "batch/export_writer.h"
#include "reports/report_frame.h"

namespace quillmark {

struct ExportColumns {
  std::vector<std::string_view> names;  // the record layout's field names, in record order
  std::vector<std::size_t> lines;       // for each name, its line in the record's texts
  std::vector<const LineLayout*> layouts;  // for each name, its layout line (none for the table)
};

// The fields of the report's records by their place in the record, the password left out
// (an export never carries it, not even masked). The daily-limits table's values in the
// order they are written.
ExportColumns ExportColumnsOf(const ReportDescription& report);

// One line's display text as a value:
//   fixed texts: the text, from code page 437 to UTF-8;
//   raw texts: the stored bytes before the first NUL, to UTF-8;
//   numbers: the number;
//   Yes/No lines (and codes whose only words are Yes and No): true for Yes, negated where
//     the field's name says the opposite of its line;
//   other codes: the word the report shows, or the number where the report shows one.
ExportValue ExportedValue(const LineLayout& layout, std::string_view shown);
// A value of the daily-limits table: "None" (no limit) is 0, a whole number a number,
// anything else the text as written.
ExportValue ExportedTableValue(std::string_view shown);

// The values of one record's texts for `columns`.
void ExportedValues(const ExportColumns& columns, const RecordTexts& texts, std::vector<ExportValue>& values);

}  // namespace quillmark
