#include "reports/view_loop.h"

#include <string>

#include "reports/view_boxes.h"

namespace quillmark {

void RunPagedView(ProgramState& state, PagedView& view) {
  ViewPlace shown{};
  view.Show(shown);
  std::string find_text;  // the text Find looked for last, for F3
  // A move to the place shown already changes nothing and reads nothing.
  const auto go = [&](std::optional<ViewPlace> place) {
    if (!place || *place == shown) return;
    shown = *place;
    view.Show(shown);
  };
  for (;;) {
    switch (ActionOfKey(state.WaitForKey())) {
      case ViewAction::kLeave: return;
      case ViewAction::kNextPage: {
        const std::optional<ViewPlace> next = view.After(shown);
        if (!next) return;
        shown = *next;
        view.Show(shown);
        break;
      }
      case ViewAction::kPageBefore: go(view.Before(shown)); break;
      case ViewAction::kFirstPage: go(ViewPlace{}); break;
      case ViewAction::kLastRecord: go(view.Last()); break;
      case ViewAction::kGoTo: go(AskGoTo(state, view)); break;
      case ViewAction::kFind: go(AskFind(state, view, shown, find_text, false)); break;
      case ViewAction::kFindAgain: go(AskFind(state, view, shown, find_text, !find_text.empty())); break;
      case ViewAction::kListKeys: ShowViewKeys(state.screen, state.platform.console, view.Unit()); break;
    }
  }
}

}  // namespace quillmark
