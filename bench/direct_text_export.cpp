// A direct exporter of the Users data file, written by hand as a yardstick: the same bytes
// as `quillmark export users --format csv` (or jsonl), each field read straight from the
// record and written straight into a 256 KiB block, with no layout tables and no library.
//
// With --replace the output is written as the program writes its files: whole, beside
// the old one, and then renamed over it (a file system may start writing the new file's
// blocks at such a rename); without, OUTPUT is simply truncated and written.
//
// Usage: direct_text_export BOARD csv|jsonl OUTPUT [--replace]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "direct_users.h"

namespace {

using direct::PutNumber;

using direct::kUserColumnNames;

class Output {
 public:
  explicit Output(int descriptor) : descriptor_(descriptor) {}
  char* At() { return buffer_ + used_; }
  void EndAt(char* end) {
    used_ = static_cast<std::size_t>(end - buffer_);
    if (used_ >= kBlock) Flush();
  }
  bool Flush() {
    for (std::size_t done = 0; done < used_;) {
      const long wrote = ::write(descriptor_, buffer_ + done, used_ - done);
      if (wrote <= 0) return false;
      done += static_cast<std::size_t>(wrote);
    }
    used_ = 0;
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 256 * 1024;
  int descriptor_;
  std::size_t used_ = 0;
  char buffer_[kBlock + 64 * 1024];
};

char* PutWord(const char* word, char* at) {
  const std::size_t length = std::strlen(word);
  std::memcpy(at, word, length);
  return at + length;
}

// Copies the text to `at` in one loop while every byte is 32 to 126 and neither `a` nor
// `b`; false at the first that is not.
bool CopiedPlain(std::string_view t, char a, char b, char* at) {
  for (const char c : t) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126 || c == a || c == b) return false;
    *at++ = c;
  }
  return true;
}

// CSV: a text that a spreadsheet would read as a formula gets a leading '; one holding a
// comma or a quote goes in quotes, its quotes doubled.
struct Csv {
  static char* Text(std::string_view t, char* at) {
    std::size_t first = 0;
    while (first < t.size() && (t[first] == ' ' || t[first] == '\xFF')) ++first;
    const bool guarded = first < t.size() && (t[first] == '=' || t[first] == '+' || t[first] == '-' || t[first] == '@');
    if (!guarded && CopiedPlain(t, ',', '"', at)) return at + t.size();
    const bool quoted = t.find(',') != std::string_view::npos || t.find('"') != std::string_view::npos;
    if (quoted) *at++ = '"';
    if (guarded) *at++ = '\'';
    for (const char c : t) {
      if (c == '"') *at++ = '"';
      const direct::Glyph& g = direct::GlyphOf(static_cast<unsigned char>(c));
      std::memcpy(at, g.bytes, 3);
      at += g.length;
    }
    if (quoted) *at++ = '"';
    return at;
  }
  static char* Null(char* at) { return at; }
  static char* Flag(bool yes, char* at) { return PutWord(yes ? "true" : "false", at); }
  static char* Key(int column, char* at) {
    if (column > 0) *at++ = ',';
    return at;
  }
  static char* End(char* at) {
    std::memcpy(at, "\r\n", 2);
    return at + 2;
  }
};

// JSON Lines: an object a record; only a quote or a backslash needs an escape.
struct Json {
  static char* Text(std::string_view t, char* at) {
    *at++ = '"';
    if (CopiedPlain(t, '"', '\\', at)) {
      at += t.size();
    } else {
      for (const char c : t) {
        if (c == '"' || c == '\\') *at++ = '\\';
        const direct::Glyph& g = direct::GlyphOf(static_cast<unsigned char>(c));
        std::memcpy(at, g.bytes, 3);
        at += g.length;
      }
    }
    *at++ = '"';
    return at;
  }
  static char* Null(char* at) { return PutWord("null", at); }
  static char* Flag(bool yes, char* at) { return PutWord(yes ? "true" : "false", at); }
  // `{"Record":`, `,"UserName":`, ... made once.
  static char* Key(int column, char* at) {
    static const Keys keys;
    std::memcpy(at, keys.text[column], keys.length[column]);
    return at + keys.length[column];
  }
  struct Keys {
    char text[direct::kUserColumns][40];
    std::size_t length[direct::kUserColumns];
    Keys() {
      for (std::size_t i = 0; i < direct::kUserColumns; ++i) {
        length[i] = static_cast<std::size_t>(
            std::snprintf(text[i], sizeof text[i], "%c\"%s\":", i == 0 ? '{' : ',', kUserColumnNames[i]));
      }
    }
  };
  static char* End(char* at) {
    std::memcpy(at, "}\n", 2);
    return at + 2;
  }
};

// The values of a record into the block, each after its name or separator.
template <typename Form>
struct Row {
  char* at;
  int column = 0;

  void Number(long long value) { at = PutNumber(value, Form::Key(column++, at)); }
  void Text(std::string_view cp437) { at = Form::Text(cp437, Form::Key(column++, at)); }
  void Flag(bool yes) { at = Form::Flag(yes, Form::Key(column++, at)); }
  void Null() { at = Form::Null(Form::Key(column++, at)); }
};

template <typename Form>
bool Export(int input, Output& out) {
  const direct::Today today = direct::LocalToday();
  return direct::ForEachUser(input, [&](const unsigned char* record, long long number) {
    Row<Form> row{out.At()};
    direct::VisitUser(record, number, today, row);
    out.EndAt(Form::End(row.at));
  });
}

}  // namespace

int main(int argc, char** argv) {
  const bool replace = argc == 5 && std::strcmp(argv[4], "--replace") == 0;
  if ((argc != 4 && !replace) || (std::strcmp(argv[2], "csv") != 0 && std::strcmp(argv[2], "jsonl") != 0)) {
    std::fprintf(stderr, "usage: direct_text_export BOARD csv|jsonl OUTPUT [--replace]\n");
    return 2;
  }
  const std::string users = std::string(argv[1]) + "/MWORK/USERS.DAT";
  const std::string target = argv[3];
  const std::string written = replace ? target + ".new" : target;
  const int input = ::open(users.c_str(), O_RDONLY);
  const int output = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (input < 0 || output < 0) {
    std::perror("direct_text_export");
    return 1;
  }
  static Output out(output);
  const bool csv = std::strcmp(argv[2], "csv") == 0;
  if (csv) {
    char* at = out.At();
    for (int column = 0; column < static_cast<int>(direct::kUserColumns); ++column) at = PutWord(kUserColumnNames[column], Csv::Key(column, at));
    out.EndAt(Csv::End(at));
  }
  const bool read = csv ? Export<Csv>(input, out) : Export<Json>(input, out);
  if (!read || !out.Flush() || ::close(output) != 0 ||
      (replace && ::rename(written.c_str(), target.c_str()) != 0)) {
    std::perror("direct_text_export");
    return 1;
  }
  return 0;
}
