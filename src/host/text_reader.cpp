#include "host/text_reader.h"

#include <string>

#include "host/dos_path.h"
#include "host/host_error.h"
#include "host/record_file.h"
#include "base/runtime_fault.h"

namespace quillmark {

namespace {
constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
}  // namespace

CommaValueReader CommaValueReader::Open(std::string_view dos_path, const std::filesystem::path& current_directory) {
  auto host_path = ResolveDosPath(dos_path, current_directory);
  UniqueFd fd = OpenDataFileForReading(host_path, MissingFile::kReadFault, dos_path);
  return CommaValueReader(std::move(fd), 4096, std::string(DosFileName(dos_path)), std::move(host_path));
}

CommaValueReader CommaValueReader::Open(std::string_view home_path, std::string_view relative_path,
                                        const std::filesystem::path& current_directory, MissingFile missing) {
  if (home_path.empty()) RefuseEmptyHomePath(relative_path);
  auto host_path = ResolveBoardPath(home_path, relative_path, current_directory);
  UniqueFd fd = OpenDataFileForReading(host_path, missing == MissingFile::kCreateEmpty ? MissingFile::kReadFault : missing,
                                       relative_path);
  return CommaValueReader(std::move(fd), 4096, std::string(DosFileName(relative_path)), std::move(host_path));
}

CommaValueReader::CommaValueReader(UniqueFd fd, std::size_t buffer_size, std::string file_name,
                                   std::filesystem::path host_path)
    : bytes_(std::move(fd), buffer_size, std::move(file_name), std::move(host_path)) {}

void CommaValueReader::Append(std::string& value, int c) const {
  // Tested before adding, so a value of exactly 65,536 characters passes and one more throws.
  if (value.size() >= kLongestValue) {
    throw RuntimeFault(bytes_.FileName() + " looks damaged", "a value of more than 65,536 characters");
  }
  value.push_back(static_cast<char>(c));
}

int CommaValueReader::Peek() {
  // Only CR ends a line: an LF right after a CR belongs to it, any other LF is dropped.
  int next = bytes_.Peek();
  // "A", LF, "B" reads as "AB". After CR LF the flag is false again, so a second LF is dropped.
  while (next == kLineFeed && !after_carriage_return_) {
    bytes_.Take();
    next = bytes_.Peek();
  }
  return next;
}

void CommaValueReader::Take() {
  // Must look before the byte is taken; afterwards Peek would show the one that follows.
  after_carriage_return_ = bytes_.Peek() == kCarriageReturn;
  bytes_.Take();
}

void CommaValueReader::TakeLineEnd() {
  Take();  // the CR
  ++line_;
  if (Peek() == kLineFeed) Take();
}

bool CommaValueReader::AtEnd() { return Peek() == -1; }

void CommaValueReader::ReadValues(std::size_t count, std::vector<std::string>& values) {
  std::vector<std::string> row(count);
  for (std::string& value : row) value = ReadValue();
  values = std::move(row);
}

std::string CommaValueReader::ReadValue() {
  while (Peek() == kBlank) Take();
  // value_line_ still holds the line of the value before, so the fault names the row that was cut
  // short.
  if (Peek() == -1) {
    throw RuntimeFault(bytes_.FileName() + " looks damaged",
                       "the row on line " + std::to_string(value_line_) + " ends before its last value");
  }
  value_line_ = line_;

  std::string value;
  if (Peek() == kQuote) {
    Take();
    for (int c = Peek(); c != -1 && c != kQuote; c = Peek()) {
      Append(value, c);
      Take();
    }
    if (Peek() == kQuote) Take();
    while (Peek() == kBlank) Take();
    if (Peek() == kComma) {
      Take();
    } else if (Peek() == kCarriageReturn) {
      TakeLineEnd();
    }
    return value;
  }

  // An empty line yields one empty value, and so does a comma directly before the CR.
  for (int c = Peek(); c != -1 && c != kComma && c != kCarriageReturn; c = Peek()) {
    Append(value, c);
    Take();
  }
  if (Peek() == kComma) {
    Take();
  } else if (Peek() == kCarriageReturn) {
    TakeLineEnd();
  }
  // For "AB  " the last non-blank is at 1, so erasing starts at 2. In an empty value npos + 1
  // wraps to 0, which erases nothing.
  value.erase(value.find_last_not_of(kBlank) + 1);
  return value;
}

}  // namespace quillmark
