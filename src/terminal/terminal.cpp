#include "terminal/terminal.h"

#include <curses.h>
#include <term.h>
#undef lines
#undef columns
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/escape_delay.h"
#include "base/key_stream.h"
#include "terminal/cell_writer.h"
#include "terminal/signals.h"
#include "terminal/size_notice.h"
#include "terminal/terminfo_controls.h"
#include "terminal/window_layout.h"
#include "host/unique_fd.h"

namespace quillmark {

namespace {

// The terminal's own descriptor, kept from any program the report channel starts.
UniqueFd OpenControllingTerminal() {
  UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.Valid()) throw NoTerminal("no terminal to run in");
  return tty;
}

struct StreamCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

// A stdio stream on a close-on-exec copy of the terminal's descriptor.
Stream TerminalStream(int tty_fd, const char* mode) {
  const int copy = ::fcntl(tty_fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throw NoTerminal("cannot use the terminal");
  FILE* stream = ::fdopen(copy, mode);
  if (stream == nullptr) {
    ::close(copy);
    throw NoTerminal("cannot use the terminal");
  }
  return Stream(stream);
}

// The one message for a TERM that curses does not know and for one that cannot place the
// cursor (such as dumb), naming the value.
NoTerminal UnusableTerminalType() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return NoTerminal("TERM is not set: the terminal type is unknown");
  return NoTerminal("the terminal type \"" + std::string(term) +
                    "\" (TERM) is unknown or cannot place the cursor");
}

// An environment variable set for a while, then put back as it was.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentOverride() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Curses on the terminal: its two streams and its screen, ended in the reverse order.
// Curses draws nothing after its start: it needs the window's rows only to leave the cursor
// on the last of them when the program ends, so it is given at most so many rows and a
// single column: its three copies of the screen, which it fills as it starts, stay a
// column wide whatever the window's size (80 columns of them cost forty page faults).
class CursesScreen {
 public:
  explicit CursesScreen(int tty_fd) : output_(TerminalStream(tty_fd, "w")), input_(TerminalStream(tty_fd, "r")) {
    // Curses takes its first size from LINES and COLUMNS where they are set, else from the
    // terminal: it is given the capped size of the terminal, never the environment's.
    winsize size{};
    if (::ioctl(tty_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
      size.ws_row = kScreenRows;
      size.ws_col = kScreenColumns;
    }
    const EnvironmentOverride lines("LINES", std::to_string(CappedRows(size.ws_row)));
    const EnvironmentOverride columns("COLUMNS", std::to_string(kColumns));
    screen_ = newterm(nullptr, output_.get(), input_.get());
    if (screen_ == nullptr) throw UnusableTerminalType();
    set_term(screen_);
  }
  void SetRows(int rows) { resize_term(CappedRows(rows), kColumns); }
  ~CursesScreen() {
    set_term(screen_);
    curs_set(1);
    attrset(A_NORMAL);
    endwin();
    delscreen(screen_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

 private:
  static int CappedRows(int rows) { return std::min(rows, 300); }
  static constexpr int kColumns = 1;

  Stream output_;
  Stream input_;
  SCREEN* screen_ = nullptr;
};

}  // namespace

// Each step of the set-up is a member that undoes itself, so a set-up that fails half-way
// is undone in reverse, as the whole is when the program ends.
struct Terminal::Impl {
  UniqueFd tty;
  SignalHandlers signal_handlers;  // keeps the process's own handlers, put back last
  std::optional<CursesScreen> curses;
  UniqueFd wake_read;
  UniqueFd wake_write;
  // Stops the wake-ups before the self-pipe closes.
  struct WakeupsStopper {
    // A constructor of its own: clang 14 cannot yet build an aggregate from parentheses.
    explicit WakeupsStopper(SignalHandlers& stopped) : handlers(stopped) {}
    ~WakeupsStopper() { handlers.StopWakeups(); }
    SignalHandlers& handlers;
  };
  std::optional<WakeupsStopper> wakeups;
  bool too_small = false;
  // What the terminal sent, decoded as it comes; a lone Esc waits ESCDELAY for what may
  // follow it.
  // The locale's character set, as the terminal is taken to use it (it is never changed).
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  KeyStream input_keys{EscapeDelayFrom(std::getenv("ESCDELAY")), utf8 ? InputEncoding::kUtf8 : InputEncoding::kEightBit};
  // Keys decoded while an output was waited for, in the order typed, for the key waits
  // that come after it; a paste meanwhile keeps only so many.
  std::deque<DosKey> typed_ahead;
  static constexpr std::size_t kMostKeysTypedAhead = 256;
  std::optional<DisplayPage> shown;
  std::uint64_t shown_generation = ~0ULL;
  bool notice_shown = false;
  WindowLayout layout;
  // Writes everything the terminal shows; curses keeps only the terminal's modes.
  std::optional<CellWriter> cell_writer;

  ~Impl() {
    if (cell_writer) WriteToTerminal(cell_writer->Leave());
  }

  Impl() : tty(OpenControllingTerminal()) {
    termios shell_modes{};
    ::tcgetattr(tty.Get(), &shell_modes);
    curses.emplace(tty.Get());
    // A terminal that cannot place the cursor cannot show the screen.
    if (TerminfoCapability("cup").empty()) throw UnusableTerminalType();
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // we read the terminal ourselves; curses must not peek at it
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    // Curses' own start (the alternate screen, the cleared page) goes out first.
    refresh();
    cell_writer.emplace(ControlsFromTerminfo(!NoColorAsked(std::getenv("NO_COLOR")), utf8));

    // Ctrl+C, Ctrl+\ and Ctrl+Z keep their usual meaning; flow control is off so Ctrl+S
    // and Ctrl+Q stay keys.
    termios program_modes{};
    ::tcgetattr(tty.Get(), &program_modes);
    program_modes.c_lflag |= ISIG;
    program_modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    ::tcsetattr(tty.Get(), TCSADRAIN, &program_modes);
    def_prog_mode();

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw NoTerminal("cannot make the wake-up pipe");
    wake_read = UniqueFd(ends[0]);
    wake_write = UniqueFd(ends[1]);
    TerminalModes modes;
    modes.tty_fd = tty.Get();
    modes.shell_modes = shell_modes;
    modes.program_modes = program_modes;
    modes.leave_sequence = TerminfoCapability("sgr0") + TerminfoCapability("cnorm") +
                           TerminfoCapability("rmkx") + TerminfoCapability("rmcup");
    modes.enter_sequence = TerminfoCapability("smcup") + TerminfoCapability("civis");
    signal_handlers.Install(modes, wake_write.Get());
    wakeups.emplace(signal_handlers);
    CheckSize();
  }

  void WriteToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(tty.Get(), bytes.data(), bytes.size());
      if (wrote < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return;  // the terminal went away: the next read tells
      }
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }

  void CheckSize() {
    winsize size{};
    if (::ioctl(tty.Get(), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
      if (shown_generation != ~0ULL || notice_shown) return;  // keep the size known
      // No size from the terminal: the one its description gives.
      size.ws_row = static_cast<unsigned short>(std::max(tigetnum(const_cast<char*>("lines")), kScreenRows));
      size.ws_col = static_cast<unsigned short>(std::max(tigetnum(const_cast<char*>("cols")), kScreenColumns));
    }
    const WindowLayout now = LayoutForWindow(size.ws_row, size.ws_col);
    if (now == layout && (shown || notice_shown)) return;
    layout = now;
    curses->SetRows(size.ws_row);
    too_small = !layout.Fits();
    // Terminals differ in what they keep of the screen on a resize: paint it all again.
    ForceRepaint();
    cell_writer->SetLayout(layout);
  }

  void ForceRepaint() {
    shown.reset();
    shown_generation = ~0ULL;
    notice_shown = false;
    cell_writer->Forget();
  }

  void Present(const TextScreen& screen) {
    if (too_small) {
      if (notice_shown) return;
      // What a window too small for the screen shows instead: in light grey on black, its
      // words wrapped to the width there is, a blank line between paragraphs.
      std::vector<std::string> lines;
      for (const std::string& paragraph : SizeNoticeParagraphs(layout.columns, layout.rows)) {
        for (std::string& line : WrappedToWidth(paragraph, layout.columns)) lines.push_back(std::move(line));
        lines.emplace_back();
      }
      WriteToTerminal(cell_writer->Notice(lines, kSizeNoticeAttribute));
      notice_shown = true;
      return;
    }
    if (screen.Generation() == shown_generation && shown) return;
    const std::string bytes = cell_writer->Frame(shown ? &*shown : nullptr, screen.Page(0), screen.CursorVisible(),
                                                 screen.CursorRow(), screen.CursorColumn());
    shown = screen.Page(0);
    shown_generation = screen.Generation();
    WriteToTerminal(bytes);
  }

  // Reads what the terminal has; false when nothing came within the timeout.
  bool ReadInput(int timeout_ms) {
    pollfd watched[2] = {{tty.Get(), POLLIN, 0}, {wake_read.Get(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) return false;
      throw InputEnded();
    }
    if (watched[1].revents & POLLIN) DrainWakeups();
    if (watched[0].revents & POLLIN) {
      char bytes[256];
      const ssize_t got = ::read(tty.Get(), bytes, sizeof bytes);
      if (got == 0) throw InputEnded();
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return false;
        throw InputEnded();
      }
      input_keys.Append(std::string_view(bytes, static_cast<std::size_t>(got)), KeyStream::Clock::now());
      return true;
    }
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw InputEnded();
    return false;
  }

  void DrainWakeups() {
    char reasons[64];
    ssize_t got;
    while ((got = ::read(wake_read.Get(), reasons, sizeof reasons)) > 0) {
      for (ssize_t i = 0; i < got; ++i) {
        if (reasons[i] == 'R') ForceRepaint();
      }
    }
    CheckSize();
  }

  // The poll timeout until the key stream takes an unfinished sequence as it is, or -1 (no
  // limit) when nothing waits; never shorter than the time left, so no poll returns early.
  int MillisecondsUntilInputSettles() const {
    const std::optional<KeyStream::Clock::time_point> settles = input_keys.SettlesAt();
    if (!settles) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*settles - KeyStream::Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
  }

  DosKey NextKey(const TextScreen& screen) {
    for (;;) {
      std::optional<DosKey> key;
      if (!typed_ahead.empty()) {
        key = typed_ahead.front();
        typed_ahead.pop_front();
      } else {
        key = input_keys.Next(KeyStream::Clock::now());
      }
      if (key) {
        if (!too_small) return *key;
        // Keys typed while the window is too small to show the screen are dropped, all but
        // the one the notice offers for leaving.
        if (*key == keys::kAltX) throw LeaveRequested();
        continue;
      }
      const int settle_ms = MillisecondsUntilInputSettles();
      if (settle_ms >= 0) {
        ReadInput(settle_ms);
        continue;
      }
      Present(screen);
      ReadInput(-1);
      if (shown_generation == ~0ULL) Present(screen);
    }
  }
};

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}
Terminal::~Terminal() = default;

DosKey Terminal::WaitForKey(const TextScreen& screen) {
  impl_->Present(screen);
  return impl_->NextKey(screen);
}

OutputWait Terminal::WaitForOutput(const TextScreen& screen, int fd, short events, int timeout_ms,
                                   bool escape_ends) {
  using Clock = KeyStream::Clock;
  Impl& terminal = *impl_;
  terminal.Present(screen);
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (escape_ends) {
      // Every key typed so far is decoded: an Esc ends the wait, the others wait their turn.
      while (std::optional<DosKey> key = terminal.input_keys.Next(Clock::now())) {
        if (*key == keys::kEscape) return OutputWait::kEscape;
        if (terminal.typed_ahead.size() < Impl::kMostKeysTypedAhead) terminal.typed_ahead.push_back(*key);
      }
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      if (passed >= timeout_ms) return OutputWait::kTimedOut;
      wait_ms = static_cast<int>(timeout_ms - passed);
    }
    if (escape_ends) {
      const int settle_ms = terminal.MillisecondsUntilInputSettles();
      if (settle_ms >= 0) wait_ms = wait_ms < 0 ? settle_ms : std::min(wait_ms, settle_ms);
    }
    // The keyboard is read only when an Esc can end the wait; otherwise keys stay in the
    // terminal, typed ahead, and cannot wake this loop in vain.
    pollfd watched[3] = {{fd, events, 0}, {terminal.wake_read.Get(), POLLIN, 0}, {terminal.tty.Get(), POLLIN, 0}};
    const int ready = ::poll(watched, escape_ends ? 3 : 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw InputEnded();
    }
    if (ready == 0) continue;
    // An error or hang-up of the output counts as ready: the write that follows tells it.
    if (watched[0].revents != 0) return OutputWait::kReady;
    if (watched[1].revents & POLLIN) {
      terminal.DrainWakeups();
      terminal.Present(screen);
    }
    if (escape_ends && watched[2].revents != 0) terminal.ReadInput(0);
  }
}

bool Terminal::EscapeTyped(const TextScreen& screen) {
  using Clock = KeyStream::Clock;
  Impl& terminal = *impl_;
  Show(screen);
  // What the terminal has sent so far, read without waiting; an Esc still within its delay
  // is decoded on a later call.
  while (terminal.ReadInput(0)) {
  }
  while (std::optional<DosKey> key = terminal.input_keys.Next(Clock::now())) {
    if (*key == keys::kEscape) return true;
    if (terminal.typed_ahead.size() < Impl::kMostKeysTypedAhead) terminal.typed_ahead.push_back(*key);
  }
  return false;
}

void Terminal::Show(const TextScreen& screen) {
  // Long output shows the screen now and then: a resize or a return from Ctrl+Z that
  // came meanwhile is taken up here, since no key wait will come for a while.
  pollfd wake = {impl_->wake_read.Get(), POLLIN, 0};
  if (::poll(&wake, 1, 0) > 0) impl_->DrainWakeups();
  impl_->Present(screen);
}

}  // namespace quillmark
