#pragma once
// A console that plays a script of keys: the unit tests, the fuzz targets and the
// benchmarks run the whole program over it.
#include <deque>
#include <vector>

#include "screen/text_screen.h"
#include "session/keyless_console.h"

namespace quillmark::support {

// Thrown when the script has no key left: the run has seen what it wanted.
struct ScriptFinished {};

// Hands out the scripted keys in turn. It keeps a copy of the screen at every wait and
// every showing, or none (fuzz runs and timed runs, which want speed, not screens).
class ScriptedConsole : public KeylessConsole {
 public:
  enum class Screens { kKept, kNotKept };

  explicit ScriptedConsole(std::vector<DosKey> keys = {}, Screens screens = Screens::kKept)
      : keys_(keys.begin(), keys.end()), keeps_screens_(screens == Screens::kKept) {}
  void Push(const DosKey& key) { keys_.push_back(key); }

  DosKey WaitForKey(const TextScreen& screen) override {
    if (keeps_screens_) waits.push_back(screen);
    if (keys_.empty()) throw ScriptFinished{};
    DosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Show(const TextScreen& screen) override {
    if (keeps_screens_) shows.push_back(screen);
  }

  std::vector<TextScreen> waits;  // the screen as it was at each wait for a key
  std::vector<TextScreen> shows;

 private:
  std::deque<DosKey> keys_;
  bool keeps_screens_;
};

}  // namespace quillmark::support
