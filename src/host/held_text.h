#pragma once
// Text held back for an output and handed to it in large blocks: the report channel and
// the export writers both gather their text in one of these.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "host/output_sink.h"

namespace quillmark {

class HeldText {
 public:
  // Large enough that a write costs little next to the copying in the kernel, small
  // enough to stay a minor part of the program's memory.
  static constexpr std::size_t kBlockBytes = 256 * 1024;
  // The blocks of an output written by a thread of its own (host/block_writer.h): each
  // hand-over may wake a sleeping thread, which on a virtual machine costs more than the
  // cache misses of a block larger than the L2 cache (1,000,000 users to a file: 0.59 s
  // with 256 KiB blocks, 0.40 s with 2 MiB, against 0.29 s for cp; 8 MiB is slower again).
  // Two blocks at most are in use, so memory stays the same for any board.
  static constexpr std::size_t kBackgroundBlockBytes = 2 * 1024 * 1024;

  explicit HeldText(std::size_t capacity = kBlockBytes)
      : capacity_(capacity), bytes_(std::make_unique_for_overwrite<char[]>(capacity)) {}

  std::size_t Capacity() const { return capacity_; }
  char* Data() { return bytes_.get(); }
  const char* Data() const { return bytes_.get(); }
  std::size_t Used() const { return used_; }
  bool HasRoomFor(std::size_t bytes) const { return capacity_ - used_ >= bytes; }
  // Where the next byte goes.
  char* End() { return bytes_.get() + used_; }
  // The text now ends at `end`, a place in the block (written from End()).
  void EndAt(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.get()); }
  // `count` more bytes were written at End().
  void Add(std::size_t count) { used_ += count; }
  // Keeps only the first `length` bytes.
  void CutTo(std::size_t length) { used_ = length; }

  // A larger block, for one piece longer than the block; what is held stays.
  void GrowTo(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(larger.get(), bytes_.get(), used_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
  }

  // Hands the first `ready` bytes to `sink` (OutputSink::TakeHeld); what follows them
  // moves to the front. When the write fails, what is held stays as it was, for the
  // caller to decide.
  void Deliver(OutputSink& sink, std::size_t ready, Delivery delivery = Delivery::kWhole) {
    if (ready == 0) return;
    sink.TakeHeld(*this, ready, delivery);
  }
  // Drops the first `count` bytes; what follows them moves to the front.
  void DropFront(std::size_t count) {
    std::memmove(bytes_.get(), bytes_.get() + count, used_ - count);
    used_ -= count;
  }
  // Trades blocks (and what they hold) with `other`, copying nothing.
  void Swap(HeldText& other) noexcept {
    std::swap(capacity_, other.capacity_);
    std::swap(bytes_, other.bytes_);
    std::swap(used_, other.used_);
  }

 private:
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
};

}  // namespace quillmark
