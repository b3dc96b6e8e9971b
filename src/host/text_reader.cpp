#include "host/text_reader.h"

#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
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
  return CommaValueReader(OpenDataFileForReading(ResolveDosPath(dos_path, current_directory), false));
}

CommaValueReader::CommaValueReader(UniqueFd fd, std::size_t buffer_size)
    : fd_(std::move(fd)), buffer_(buffer_size == 0 ? 1 : buffer_size) {}

int CommaValueReader::RawPeek() {
  if (position_ == filled_) {
    if (end_of_file_) return -1;
    ssize_t got;
    do {
      got = ::read(fd_.Get(), buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw RuntimeFault("cannot read a text file");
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
  if (Peek() == kLineFeed) Take();
}

bool CommaValueReader::AtEnd() { return Peek() == -1; }

std::string CommaValueReader::ReadValue() {
  while (Peek() == kBlank) Take();
  if (Peek() == -1) throw RuntimeFault("the text file ends within a row");

  std::string value;
  if (Peek() == kQuote) {
    Take();
    for (int c = Peek(); c != -1 && c != kQuote; c = Peek()) {
      value.push_back(static_cast<char>(c));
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
    value.push_back(static_cast<char>(c));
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
