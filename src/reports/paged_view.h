#pragma once
// A report's screen view as the keys move in it: a place is a page of a record, and the
// view can show any place, say which place comes after or before one, where its last
// record is, and which record after the one shown first shows a text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/text_match.h"
#include "reports/view_keys.h"

namespace quillmark {

// Page `page` (from 0) of record `record` (from 1); the table's places are its pages, each
// a record of one page.
struct ViewPlace {
  std::uint64_t record = 1;
  std::size_t page = 0;
  friend constexpr bool operator==(ViewPlace, ViewPlace) = default;
};

// Called after every few records a search has read, with the record it came to: false stops
// the search there.
using SearchProgress = std::function<bool(std::uint64_t record)>;

struct FindResult {
  enum class Outcome { kFound, kNotFound, kStopped };
  Outcome outcome = Outcome::kNotFound;
  ViewPlace place = {};          // kFound: the page of the record that shows the text
  std::uint64_t stopped_at = 0;  // kStopped: the record (or row) the search had come to
};

class PagedView {
 public:
  virtual ~PagedView() = default;

  virtual ViewUnit Unit() const = 0;
  // Draws the place; the view reads what it shows here, when its turn comes.
  virtual void Show(ViewPlace place) = 0;
  // The place after the one shown, or nothing after the last page.
  virtual std::optional<ViewPlace> After(ViewPlace shown) = 0;
  // The place before, or the same place on the very first page.
  virtual ViewPlace Before(ViewPlace shown) = 0;
  // End's place: the first page of the last record (the table: its last page).
  virtual ViewPlace Last() = 0;
  // How many records (the table: rows) there are to go to, and the place of one of them.
  virtual std::uint64_t Count() = 0;
  virtual ViewPlace PlaceOf(std::uint64_t number) = 0;
  // The first record after the one shown, wrapping round once to it, whose shown texts hold
  // the text; a damaged record on the way is a fault, as when the view comes to it.
  virtual FindResult Find(const TextMatch& match, ViewPlace shown, const SearchProgress& progress) = 0;
};

// The moves over a record file of `count` records, each shown on `pages` pages.
struct RecordPagesShape {
  std::uint64_t count;
  std::size_t pages;

  std::optional<ViewPlace> After(ViewPlace place) const {
    if (place.page + 1 < pages) return ViewPlace{place.record, place.page + 1};
    if (place.record < count) return ViewPlace{place.record + 1, 0};
    return std::nullopt;
  }
  ViewPlace Before(ViewPlace place) const {
    if (place.page > 0) return {place.record, place.page - 1};
    if (place.record > 1) return {place.record - 1, pages - 1};
    return place;
  }
  ViewPlace Last() const { return {count, 0}; }
};

}  // namespace quillmark
