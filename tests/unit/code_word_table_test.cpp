// A code field's word table gives, for every stored value, the text its rule forms by
// walking the list: the listed words, the word for the others, digits where there is none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "field_text.h"
#include "reports/code_word_table.h"
#include "reports/report_list.h"

namespace quillmark {
namespace {

std::string ByTable(const CodeWordTable& table, const FieldRule& rule, std::string_view record) {
  std::string text(MostTextBytes(rule), '\0');
  text.resize(static_cast<std::size_t>(table.Put(rule, record, {}, text.data()) - text.data()));
  return text;
}

// Every stored value of a two-byte field, and a record that ends inside the field.
void ExpectTheRulesTexts(const CodeWordTable& table, const FieldRule& rule) {
  for (std::uint32_t stored = 0; stored <= 0xFFFF; ++stored) {
    std::string record(rule.offset + 2, '\0');
    record[rule.offset] = static_cast<char>(stored & 0xFF);
    record[rule.offset + 1] = static_cast<char>(stored >> 8);
    ASSERT_EQ(ByTable(table, rule, record), testing::DecodeField(rule, record)) << "stored " << stored;
  }
  const std::string short_record(rule.offset + 1, '\x02');
  EXPECT_EQ(ByTable(table, rule, short_record), testing::DecodeField(rule, short_record));
}

TEST(CodeWordTable, EveryReportsCodeFieldsGetTheirRulesTexts) {
  int tables = 0;
  for (const ListedReport& listed : ListedReports()) {
    for (const LineLayout& line : listed.report->data.fields) {
      const std::optional<CodeWordTable> table = CodeWordTable::Of(line.rule);
      if (!table) continue;
      SCOPED_TRACE(line.field_name);
      ++tables;
      ExpectTheRulesTexts(*table, line.rule);
    }
  }
  EXPECT_GT(tables, 10);
}

TEST(CodeWordTable, ListsItCannotHoldAreLeftToTheirRules) {
  static constexpr CodeWord kTwice[] = {{3, "First"}, {3, "Second"}, {200, "A word longer than sixteen"}};
  static constexpr CodeWord kNegative[] = {{-1, "Minus one"}};
  static constexpr CodeWord kLarge[] = {{300, "300"}};
  for (const FieldRule& rule : {field::Code16(4, kTwice), field::CodeU16(4, kTwice, "Other"),
                                field::Code16(0, kTwice, "A fallback word of more than sixteen")}) {
    const std::optional<CodeWordTable> table = CodeWordTable::Of(rule);
    ASSERT_TRUE(table);
    ExpectTheRulesTexts(*table, rule);
  }
  EXPECT_FALSE(CodeWordTable::Of(field::Code16(0, kNegative)));
  EXPECT_FALSE(CodeWordTable::Of(field::CodeU16(0, kLarge)));
  EXPECT_FALSE(CodeWordTable::Of(field::Number16(0)));
}

}  // namespace
}  // namespace quillmark
