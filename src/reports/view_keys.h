#pragma once
// What each key does in a report's screen view, and the list of them that F1 shows.
#include "base/dos_key.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

enum class ViewAction {
  kNextPage,    // any key not listed below, as the view has always stepped
  kPageBefore,  // PgUp, Up, Left, Backspace
  kFirstPage,   // Home
  kLastRecord,  // End
  kLeave,       // F10, Ctrl+F7 (which upper-cases to F10), Esc
  kGoTo,        // Ctrl+G
  kFind,        // / and Ctrl+F
  kFindAgain,   // F3
  kListKeys,    // F1
};

ViewAction ActionOfKey(DosKey key);

// Whether the view pages through records, a page or more each, or through a table's rows,
// ten to a page: the key list names them so.
enum class ViewUnit { kRecords, kTableRows };

// The box of the view's keys; any key closes it and the view stands as it was.
void ShowViewKeys(TextScreen& screen, Console& console, ViewUnit unit);

}  // namespace quillmark
