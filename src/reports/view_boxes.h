#pragma once
// The boxes of a screen view's Go to and Find keys, over the view (see screen/entry_box.h):
// each gives the place to go to, or nothing when the sysop went back with Esc; the view
// under the box comes back as it was either way.
#include <optional>
#include <string>

#include "reports/paged_view.h"
#include "session/program_state.h"

namespace quillmark {

// A search that is still reading after this long says so in its box, and Esc stops it.
inline constexpr std::int64_t kSearchQuietMilliseconds = 500;

// Asks for a record (or row) number and gives the place of its first page; a number out
// of range, or none, is said in the box, which asks again.
std::optional<ViewPlace> AskGoTo(ProgramState& state, PagedView& view);

// Asks for a text (`text` is the last one, typed again to begin with) and finds the first
// record after `shown` that shows it; `text` becomes the text asked for. With
// `search_at_once` the last text is looked for again without asking first. When nothing
// shows it, or the search was stopped, the box says so and asks again.
std::optional<ViewPlace> AskFind(ProgramState& state, PagedView& view, ViewPlace shown, std::string& text,
                                 bool search_at_once);

}  // namespace quillmark
