#pragma once
// The keys of a report's screen view (reports/view_keys.h) over the view's places: from
// the first page of the first record until a key leaves the view or steps past its last page.
#include "reports/paged_view.h"
#include "session/program_state.h"

namespace quillmark {

void RunPagedView(ProgramState& state, PagedView& view);

}  // namespace quillmark
