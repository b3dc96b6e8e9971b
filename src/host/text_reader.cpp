#include "host/text_reader.h"

#include <unistd.h>

#include <cerrno>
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
  return CommaValueReader(OpenDataFileForReading(ResolveDosPath(dos_path, current_directory), false, dos_path), 4096,
                          DosFileName(dos_path));
}

CommaValueReader CommaValueReader::Open(std::string_view home_path, std::string_view relative_path,
                                        const std::filesystem::path& current_directory) {
  if (home_path.empty()) RefuseEmptyHomePath(relative_path);
  const std::string dos_path = std::string(home_path) + std::string(relative_path);
  return CommaValueReader(OpenDataFileForReading(ResolveDosPath(dos_path, current_directory), false, relative_path),
                          4096, DosFileName(relative_path));
}

CommaValueReader::CommaValueReader(UniqueFd fd, std::size_t buffer_size, std::string file_name)
    : fd_(std::move(fd)), file_name_(std::move(file_name)), buffer_(buffer_size == 0 ? 1 : buffer_size) {}

void CommaValueReader::Append(std::string& value, int c) const {
  if (value.size() >= kLongestValue) {
    throw RuntimeFault(file_name_ + " looks damaged", "a value of more than 65,536 characters");
  }
  value.push_back(static_cast<char>(c));
}

int CommaValueReader::RawPeek() {
  if (position_ == filled_) {
    if (end_of_file_) return -1;
    ssize_t got;
    do {
      got = ::read(fd_.Get(), buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw RuntimeFault(file_name_ + " could not be read", ErrorText(errno));
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
    if (got == 0) {
      end_of_file_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

int CommaValueReader::Peek() {
  // Only CR ends a line: an LF right after a CR belongs to it, any other LF is dropped.
  int next = RawPeek();
  while (next == kLineFeed && !after_carriage_return_) {
    ++position_;
    next = RawPeek();
  }
  return next;
}

void CommaValueReader::Take() {
  after_carriage_return_ = buffer_[position_] == kCarriageReturn;
  ++position_;
}

void CommaValueReader::TakeLineEnd() {
  Take();  // the CR
  ++line_;
  if (Peek() == kLineFeed) Take();
}

bool CommaValueReader::AtEnd() { return Peek() == -1; }

std::string CommaValueReader::ReadValue() {
  while (Peek() == kBlank) Take();
  if (Peek() == -1) {
    throw RuntimeFault(file_name_ + " looks damaged",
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

  for (int c = Peek(); c != -1 && c != kComma && c != kCarriageReturn; c = Peek()) {
    Append(value, c);
    Take();
  }
  if (Peek() == kComma) {
    Take();
  } else if (Peek() == kCarriageReturn) {
    TakeLineEnd();
  }
  value.erase(value.find_last_not_of(kBlank) + 1);
  return value;
}

}  // namespace quillmark
