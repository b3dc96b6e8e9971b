// Rows read straight from the record bytes into the output (or bound straight to the
// database's INSERT) are the rows the records' values give, byte for byte, in every form:
// records of random texts, codes and dates.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "base/cp437.h"
#include "batch/export_fields.h"
#include "batch/export_html.h"
#include "batch/export_sqlite.h"
#include "batch/export_text_forms.h"
#include "batch/export_writer.h"
#include "host/replacement_file.h"
#include "reports/report_list.h"
#include "test_support.h"
#include "user_file_fixture.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::Joined;
using testing::WriteRecorder;
namespace uf = user_field;

// Bytes a board's texts hold, and those every form treats apart: the CSV quotes and
// formula starts, the JSON escapes, glyphs of the code page, controls, a no-break space.
constexpr std::string_view kTextBytes = "aZ 9,\"\\=+-@'\x81\xE1\x01\x0D\x0A\x7F\xFF";

std::string RandomText(std::mt19937& random, std::size_t most) {
  std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), 'x');
  for (char& c : text) {
    // Long plain runs, so the text's pieces of 8 and 32 bytes are taken whole too.
    const bool plain = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    c = plain ? 'p' : kTextBytes[std::uniform_int_distribution<std::size_t>(0, kTextBytes.size() - 1)(random)];
  }
  return text;
}

// A text field: usually a text with its NUL, now and then one that fills its whole width
// (a damaged record for a fixed text, the whole width for a raw one).
void SetRandomText(std::string& record, FieldPlace place, std::mt19937& random) {
  const bool full = std::uniform_int_distribution<int>(0, 40)(random) == 0;
  std::string text = full ? std::string(place.width, 'f') : RandomText(random, place.width - 1);
  text.resize(place.width, '\0');
  testing::SetField(record, place, text);
}

void SetRandomDate(std::string& record, FieldPlace place, std::mt19937& random) {
  const char* const dates[] = {"09-02-58", "12-25-26", "02-29-01", "02-29-00", "13-01-90", "", "1-2-3",
                               "06-28-96 07:42", "06-28-96 24:00", "12-31-99 23:59", "06-28-96", "07:42"};
  std::string date = dates[std::uniform_int_distribution<std::size_t>(0, std::size(dates) - 1)(random)];
  date.resize(place.width - 1);
  date.resize(place.width, '\0');
  testing::SetField(record, place, date);
}

std::string RandomUser(std::mt19937& random) {
  std::string record = testing::BlankUserRecord();
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(random());
  for (const FieldPlace place : {uf::UserName, uf::CityState, uf::PhoneNumber, uf::Alias}) {
    SetRandomText(record, place, random);
  }
  for (const FieldPlace place : {uf::BirthDate, uf::FirstCallDate, uf::LastCallTime, uf::LastFileCheckDate,
                                 uf::SubscriptionExpires}) {
    SetRandomDate(record, place, random);
  }
  // Small codes, so the listed ones come up beside the unlisted.
  for (const FieldPlace place : {uf::ExpertModeCode, uf::EditorCode, uf::QwkArchiveCode, uf::ChatUnavailable}) {
    testing::SetField(record, place, std::uniform_int_distribution<int>(-2, 5)(random));
  }
  const int protocols[] = {0, 'Z', 'A', 'z', '=', ',', 200, -3};
  testing::SetField(record, uf::ProtocolLetter, protocols[random() % std::size(protocols)]);
  return record;
}

// The whole output of one writer, each record given one way or the other; a damaged
// record's fault is written in its place.
// Each record through `writer`, straight from its bytes or through its values; the faults
// of damaged records, one line each.
std::string WriteEach(ExportWriter& writer, ExportRecordValues& values, const std::vector<std::string>& records,
                      bool straight) {
  std::string faults;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StoredRecord stored = {.record = records[i], .at = {i + 1, records.size()}, .today = "06-15-2026"};
    try {
      if (straight) {
        writer.WriteRecord(values, stored);
      } else {
        writer.Write(values.Of(stored));
      }
    } catch (const DamagedRecord& fault) {
      faults += std::to_string(i + 1) + ": " + fault.what() + "\n";
    }
  }
  return faults;
}

std::string Exported(ExportFormat format, TextExportOptions options, DateForm dates,
                     const std::vector<std::string>& records, bool straight) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  std::unique_ptr<ExportWriter> writer =
      format == ExportFormat::kHtml
          ? MakeHtmlPageWriter(sink, {.title = "Users", .board_name = "B", .made_at = "2026-06-15T10:00:00"})
          : MakeTextExportWriter(format, sink, options);
  ExportRecordValues values(ExportColumnsOf(kUsersReport, dates), dates);
  writer->Begin(ColumnHeadsOf(values.Columns()));
  const std::string faults = WriteEach(*writer, values, records, straight);
  writer->Finish();
  return Joined(writes) + faults + "unreadable dates: " + std::to_string(values.UnreadableDates());
}

TEST(ExportRowForm, WritesWhatTheValuesOfEachRecordGiveInEveryForm) {
  std::mt19937 random(20270104);
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) records.push_back(RandomUser(random));
  const TextExportOptions unguarded = {.formula_guard = false};
  for (const ExportFormat format :
       {ExportFormat::kCsv, ExportFormat::kJsonLines, ExportFormat::kJson, ExportFormat::kHtml}) {
    for (const TextExportOptions options : {TextExportOptions{}, unguarded}) {
      for (const DateForm dates : {DateForm::kIso, DateForm::kStored}) {
        const std::string expected = Exported(format, options, dates, records, false);
        EXPECT_EQ(Exported(format, options, dates, records, true), expected)
            << static_cast<int>(format) << " guard " << options.formula_guard;
        // Damaged records were among them, and most were whole.
        EXPECT_NE(expected.find("is damaged"), std::string::npos);
        EXPECT_GT(expected.size(), records.size() * 200);
      }
    }
  }
}

// Every row of the database's users table, each value with its stored type.
std::string TableRows(const std::filesystem::path& path) {
  sqlite3* database = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(database, "SELECT * FROM users ORDER BY Record", -1, &select, nullptr), SQLITE_OK);
  std::string rows;
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(select); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
      rows += std::to_string(sqlite3_column_type(select, i)) + ":" + (text ? text : "") + "|";
    }
    rows += "\n";
  }
  sqlite3_finalize(select);
  sqlite3_close(database);
  return rows;
}

std::string Stored(const std::filesystem::path& path, const std::vector<std::string>& records, bool straight) {
  SqliteExport database(ReplacementFile::Create(path, "users.db"), "users.db");
  std::unique_ptr<ExportWriter> table = database.Table("users");
  ExportRecordValues values(ExportColumnsOf(kUsersReport), DateForm::kIso);
  table->Begin(ColumnHeadsOf(values.Columns()));
  const std::string faults = WriteEach(*table, values, records, straight);
  table->Finish();
  table.reset();  // its statement ends before the database closes
  database.Commit();
  return TableRows(path) + faults + "unreadable dates: " + std::to_string(values.UnreadableDates());
}

TEST(ExportRowForm, BindsWhatTheValuesOfEachRecordGiveInTheDatabase) {
  std::mt19937 random(20270105);
  std::vector<std::string> records;
  for (int i = 0; i < 300; ++i) records.push_back(RandomUser(random));
  const testing::TempDir directory;
  const std::string expected = Stored(directory / "by-values.db", records, false);
  EXPECT_EQ(Stored(directory / "straight.db", records, true), expected);
  EXPECT_NE(expected.find("is damaged"), std::string::npos);
  EXPECT_GT(expected.size(), records.size() * 200);
}

// A field of random bytes, its NUL (if any) anywhere: each form writes of it what it
// writes of the text before the NUL, and says whether a NUL ended it.
TEST(FieldText, IsTheTextBeforeItsNulInEachForm) {
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string field = RandomText(random, 70);
    if (!field.empty() && random() % 4 != 0) field[random() % field.size()] = '\0';
    const std::size_t nul = field.find('\0');
    const std::string_view text = std::string_view(field).substr(0, nul);
    std::string expected(MostHtmlTextBytes(field.size()) + kTextFormSlackBytes, '\0');
    std::string written = expected;
    const auto formed = [](std::string& room, char* end) { return room.substr(0, end - room.data()); };
    bool ended = false;
    for (const bool guard : {true, false}) {
      EXPECT_EQ(formed(written, PutCsvFieldText(field, guard, written.data(), ended)),
                formed(expected, PutCsvText(text, guard, expected.data())));
      EXPECT_EQ(ended, nul != std::string::npos);
    }
    EXPECT_EQ(formed(written, PutJsonFieldText(field, written.data(), ended)),
              formed(expected, PutJsonText(text, expected.data())));
    EXPECT_EQ(formed(written, PutHtmlFieldText(field, written.data(), ended)),
              formed(expected, PutHtmlText(text, expected.data())));
    EXPECT_EQ(ended, nul != std::string::npos);
  }
}

// Where a rule says its value is its stored text, the value is the field's bytes before
// its NUL, and a fixed text without one is damaged: the exports read those bytes for it.
TEST(FieldText, RulesOfStoredTextsGiveTheirFieldsBytes) {
  std::mt19937 random(11);
  int rules = 0;
  for (const ListedReport& listed : ListedReports()) {
    for (const LineLayout& line : listed.report->data.fields) {
      const FieldRule& rule = line.rule;
      if (rule.value_text == StoredText::kNone) continue;
      ++rules;
      for (int i = 0; i < 20; ++i) {
        std::string record(rule.offset + rule.width, 'r');
        std::string field = RandomText(random, rule.width);
        field.resize(rule.width, i % 5 == 0 ? 'f' : '\0');
        record.replace(rule.offset, rule.width, field);
        char room[kMostFormedValueBytes];
        const std::size_t nul = field.find('\0');
        if (nul == std::string::npos && rule.value_text == StoredText::kFixed) {
          EXPECT_THROW(ValueOfField(rule, record, "06-15-2026", room), DamagedRecord) << line.field_name;
        } else {
          EXPECT_EQ(ValueOfField(rule, record, "06-15-2026", room), FieldValue::Text(field.substr(0, nul)))
              << line.field_name;
        }
      }
    }
  }
  EXPECT_GT(rules, 10);
}

// The same for the rules whose value is their stored number, or a flag of it.
TEST(FieldText, RulesOfStoredNumbersAndFlagsGiveTheirFieldsNumbers) {
  std::mt19937 random(13);
  int rules = 0;
  for (const ListedReport& listed : ListedReports()) {
    for (const LineLayout& line : listed.report->data.fields) {
      const FieldRule& rule = line.rule;
      if (rule.value_number == StoredNumber::kNone && rule.value_flag == StoredFlag::kNone) continue;
      ++rules;
      for (const std::uint32_t stored : {0u, 1u, 2u, 0xFFFFu, 0x8000u, 0x12345678u, 0xFFFFFFFFu,
                                         static_cast<std::uint32_t>(random())}) {
        std::string record(rule.offset + 4, '\0');
        for (int byte = 0; byte < 4; ++byte) record[rule.offset + byte] = static_cast<char>(stored >> (8 * byte));
        const auto low = static_cast<std::uint16_t>(stored);
        FieldValue expected;
        switch (rule.value_number) {
          case StoredNumber::kSigned:
            expected = FieldValue::Number(rule.width == 4 ? static_cast<std::int32_t>(stored)
                                                          : static_cast<std::int16_t>(low));
            break;
          case StoredNumber::kUnsigned16: expected = FieldValue::Number(low); break;
          case StoredNumber::kNone:
            expected = FieldValue::Flag(rule.value_flag == StoredFlag::kOne    ? low == 1
                                        : rule.value_flag == StoredFlag::kZero ? low == 0
                                                                               : low != 0);
        }
        char room[kMostFormedValueBytes];
        EXPECT_EQ(ValueOfField(rule, record, "06-15-2026", room), expected) << line.field_name << " " << stored;
      }
    }
  }
  EXPECT_GT(rules, 20);
}

TEST(JsonText, IsTheStringAJsonLibraryWritesOfTheSameUtf8) {
  std::mt19937 random(4);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = RandomText(random, 80);
    std::string written(MostTextFormBytes(text.size()) + kTextFormSlackBytes, '\0');
    written.resize(static_cast<std::size_t>(PutJsonText(text, written.data()) - written.data()));
    EXPECT_EQ(written, nlohmann::json(Cp437ToUtf8(text)).dump()) << text;
  }
}

}  // namespace
}  // namespace quillmark
