#pragma once
// How long a lone Esc waits for a following byte before it is the Esc key: the ESCDELAY
// environment variable in milliseconds, as curses programs take it.
#include <chrono>

namespace quillmark {

// Long enough for Esc and then a key typed at ordinary speed (Esc then 0 for F10, Esc then
// a letter for Alt+letter), short enough that Esc alone does not feel slow.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{500};
// A longer setting is taken for a mistake.
inline constexpr std::chrono::milliseconds kLongestEscapeDelay{10000};

// The delay that ESCDELAY's value (nullptr when unset) asks for: decimal digits only, up to
// the longest; anything else gives the default.
std::chrono::milliseconds EscapeDelayFrom(const char* value);

}  // namespace quillmark
