#include "reports/view_boxes.h"

#include <charconv>

#include "base/number_text.h"
#include "screen/entry_box.h"

namespace quillmark {

namespace {

// The most digits a number can be typed with: more than any file holds records.
constexpr std::size_t kMostDigits = 19;
constexpr std::size_t kMostFindCharacters = 30;

std::string_view UnitWord(const PagedView& view) { return view.Unit() == ViewUnit::kTableRows ? "row" : "record"; }

std::string RangeText(std::uint64_t count) { return "1 to " + DigitsInGroups(count); }

// Shows the box's search line once the search has taken a while, and from then on takes an
// Esc typed meanwhile as the order to stop.
class SearchWatch {
 public:
  SearchWatch(ProgramState& state, EntryBox& box)
      : state_(state), box_(box), start_(state.platform.host.clock.SteadyMilliseconds()) {}

  bool KeepSearching() {
    if (!said_) {
      if (state_.platform.host.clock.SteadyMilliseconds() - start_ < kSearchQuietMilliseconds) return true;
      box_.Say("Searching... (Esc stops)");
      said_ = true;
    }
    return !state_.platform.console.EscapeTyped(state_.screen);
  }

 private:
  ProgramState& state_;
  EntryBox& box_;
  std::int64_t start_;
  bool said_ = false;
};

}  // namespace

std::optional<ViewPlace> AskGoTo(ProgramState& state, PagedView& view) {
  const std::uint64_t count = view.Count();
  const std::string word(UnitWord(view));
  EntryBox box(state.screen, "Go to " + word + ": ", kMostDigits);
  const std::string range = RangeText(count);
  box.Say(count == 0 ? "There is no " + word + " to go to" : range + ", then Enter; Esc goes back");
  for (;;) {
    const std::optional<std::string> typed = box.Ask(state.platform.console, TypedDigit);
    if (!typed) return std::nullopt;
    if (typed->empty()) {
      box.Say("Type a " + word + " number, " + range);
      continue;
    }
    std::uint64_t number = 0;
    std::from_chars(typed->data(), typed->data() + typed->size(), number);
    if (number >= 1 && number <= count) return view.PlaceOf(number);
    box.Say("There is no " + word + " " + DigitsInGroups(number) + ": " + range);
  }
}

std::optional<ViewPlace> AskFind(ProgramState& state, PagedView& view, ViewPlace shown, std::string& text,
                                 bool search_at_once) {
  const std::string word(UnitWord(view));
  EntryBox box(state.screen, "Find: ", kMostFindCharacters, text);
  box.Say("Enter finds it after this " + std::string(view.Unit() == ViewUnit::kTableRows ? "page" : word) +
          "; Esc goes back");
  bool ask = !search_at_once;
  for (;; ask = true) {
    if (ask) {
      const std::optional<std::string> typed = box.Ask(state.platform.console, TypedText);
      if (!typed) return std::nullopt;
      text = *typed;
    }
    if (text.empty()) {
      box.Say("Type the text to find");
      continue;
    }
    SearchWatch watch(state, box);
    const FindResult found =
        view.Find(TextMatch(text), shown, [&watch](std::uint64_t) { return watch.KeepSearching(); });
    switch (found.outcome) {
      case FindResult::Outcome::kFound: return found.place;
      case FindResult::Outcome::kNotFound: box.Say("No " + word + " shows that text"); break;
      case FindResult::Outcome::kStopped:
        box.Say("Stopped at " + word + " " + DigitsInGroups(found.stopped_at) + " of " + DigitsInGroups(view.Count()));
        break;
    }
  }
}

}  // namespace quillmark
