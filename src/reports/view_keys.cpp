#include "reports/view_keys.h"

#include "screen/key_list_box.h"

namespace quillmark {

namespace {

struct KeyAction {
  DosKey key;
  ViewAction action;
};

// Compared as typed: upper-casing would make Ctrl+F10 (0, 103) Home and Alt+F1 (0, 104)
// Up. Only F10's test upper-cases, so that Ctrl+F7 leaves too.
constexpr KeyAction kKeyActions[] = {
    {keys::kPageUp, ViewAction::kPageBefore}, {keys::kUp, ViewAction::kPageBefore},
    {keys::kLeft, ViewAction::kPageBefore},   {keys::kBackspace, ViewAction::kPageBefore},
    {keys::kHome, ViewAction::kFirstPage},    {keys::kEnd, ViewAction::kLastRecord},
    {keys::kEscape, ViewAction::kLeave},      {keys::kCtrlG, ViewAction::kGoTo},
    {OrdinaryKey('/'), ViewAction::kFind},    {keys::kCtrlF, ViewAction::kFind},
    {keys::kF3, ViewAction::kFindAgain},      {keys::kF1, ViewAction::kListKeys},
};

}  // namespace

ViewAction ActionOfKey(DosKey key) {
  if (key.UpperCased() == keys::kF10) return ViewAction::kLeave;
  for (const KeyAction& entry : kKeyActions) {
    if (entry.key == key) return entry.action;
  }
  return ViewAction::kNextPage;
}

void ShowViewKeys(TextScreen& screen, Console& console, ViewUnit unit) {
  const bool rows = unit == ViewUnit::kTableRows;
  const KeyHelp lines[] = {
      {"PgUp, Up, Left, Backspace", "the page before"},
      {"Home", "the first page"},
      {"End", rows ? "the last page" : "the last record"},
      {"Ctrl+G", rows ? "go to a row by its number" : "go to a record by its number"},
      {"/ or Ctrl+F", rows ? "find a text in the rows after this page" : "find a text in the records after this one"},
      {"F3", "find the same text again"},
      {"F10, Ctrl+F7 or Esc", "leave the view"},
      {"F1", "this list of keys"},
      {"any other key", "the next page"},
  };
  ShowKeyList(screen, console, "Keys in a report view", lines);
}

}  // namespace quillmark
