#include "screen/entry_box.h"

#include "base/cp437.h"
#include "base/key_decoder.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {
constexpr Box kEntryBox = {{Row(10), Column(14)}, {Row(14), Column(67)}};
constexpr Row kQuestionRow(11);
constexpr Row kAnswerRow(13);
constexpr Column kQuestionColumn(16);
// The last column inside the frame that text may take, leaving a blank before the frame.
constexpr int kLastTextColumn = 65;
// The answer row's text, centred with a blank inside either side of the frame.
constexpr std::size_t kAnswerRoom = 49;
}  // namespace

EntryBox::EntryBox(TextScreen& screen, std::string_view question, std::size_t most_characters, std::string typed)
    : screen_(screen),
      covered_(screen),
      entry_column_(kQuestionColumn + static_cast<int>(question.size())),
      most_characters_(most_characters),
      typed_(std::move(typed)) {
  DrawBox(screen_, kEntryBox, colour::kBlackOnGrey);
  WriteAt(screen_, {kQuestionRow, kQuestionColumn}, colour::kBlackOnGrey, question);
  ShowTyped();
}

void EntryBox::ShowTyped() {
  const auto room = static_cast<std::size_t>(kLastTextColumn - entry_column_.number + 1);
  std::string shown = typed_;
  shown.resize(room, ' ');
  WriteAt(screen_, {kQuestionRow, entry_column_}, colour::kRedOnGrey, shown);
  // The cursor waits where the next character goes.
  screen_.Locate({kQuestionRow, entry_column_ + static_cast<int>(typed_.size())});
  screen_.SetCursorVisible(true);
}

void EntryBox::Say(std::string_view line) {
  WriteAt(screen_, {kAnswerRow, kEntryBox.Left() + 1}, colour::kBlackOnGrey,
          std::string(static_cast<std::size_t>(kEntryBox.Right().number - kEntryBox.Left().number - 2), ' '));
  CenterText(screen_, kAnswerRow, colour::kBlackOnGrey, line.substr(0, kAnswerRoom));
  ShowTyped();
}

std::optional<std::string> EntryBox::Ask(Console& console, TypedCharacter typed_character) {
  for (;;) {
    ShowTyped();
    const DosKey key = console.WaitForKey(screen_);
    if (key == keys::kEnter) return typed_;
    if (key == keys::kEscape) return std::nullopt;
    if (key == keys::kBackspace) {
      if (!typed_.empty()) typed_.pop_back();
      continue;
    }
    const std::optional<char> character = typed_character(key);
    if (character && typed_.size() < most_characters_) typed_.push_back(*character);
  }
}

std::optional<char> TypedText(DosKey key) {
  if (const std::optional<char> letter = AltLetter(key)) {
    const int byte = UnicodeToCp437(static_cast<char32_t>(0x80 + static_cast<unsigned char>(*letter)));
    if (byte < 0) return std::nullopt;
    return static_cast<char>(byte);
  }
  if (key.IsExtended()) return std::nullopt;
  const std::uint8_t character = key.Character();
  if (character < ' ' || character == 127) return std::nullopt;
  return static_cast<char>(character);
}

std::optional<char> TypedDigit(DosKey key) {
  if (key.IsExtended() || key.Character() < '0' || key.Character() > '9') return std::nullopt;
  return static_cast<char>(key.Character());
}

}  // namespace quillmark
