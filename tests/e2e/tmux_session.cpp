/*
 * Runs a program under a private tmux server and watches it from outside. Tmux, terminfo and stty
 * work goes through Run, which spawns a child process and returns its exit status and text. Start
 * must come first: it builds the terminal description, starts the server and has the launcher run
 * the program. From then on keys go in and screens come out by way of tmux, while the program's
 * process id and its end are read from two files in the scratch directory. The waiting methods
 * share one pattern: look, compare with a deadline, sleep briefly, look again.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "program_commands.h"

extern char** environ;

namespace quillmark::e2e {

namespace {

constexpr std::chrono::milliseconds kPollInterval = 30ms;
// Well above the Esc delay the tests give the program, so the next key cannot join the Escape.
constexpr std::chrono::milliseconds kEscapeAlonePause = 3 * std::chrono::milliseconds(kTestEscapeDelayMs);
// Sessions can share this name because each one talks to its own server socket.
constexpr const char* kSessionName = "e2e";
// Serves both as the name of the compiled entry and as the program's TERM; the two must agree or
// the entry is not found.
constexpr const char* kTerminalName = "quillmark-nobce";

struct RunResult {
  int status = -1;  // exit status, or -1 when the command could not run or was killed
  std::string output;  // stdout and stderr together
};

// Runs a command (found on PATH) without a shell and collects its output. TMUX is left out
// of its environment, so tests run inside a tmux session still reach only their own server.
RunResult Run(const std::vector<std::string>& arguments) {
  // The pointers refer to the strings in `arguments`, which outlive the spawn. The cast is there
  // because posix_spawnp takes pointers to non-const char.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** variable = environ; *variable; ++variable) {
    // The equals sign is part of the comparison, so TMUX_TMPDIR, for one, is still passed on.
    if (std::strncmp(*variable, "TMUX=", 5) == 0 || std::strncmp(*variable, "TMUX_PANE=", 10) == 0) continue;
    envp.push_back(*variable);
  }
  envp.push_back(nullptr);

  int ends[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child. The copies made on 1 and 2 by
  // dup2 do not carry the flag, so the child can still write through them.
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  pid_t child = -1;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  RunResult result;
  // posix_spawnp returns its error instead of setting errno. No child exists then, so there is
  // nothing to wait for and the status stays -1.
  if (spawned != 0) {
    ::close(ends[0]);
    return result;
  }
  char buffer[8192];
  ssize_t got;
  // The read gives 0 only when no write end is left open, so the parent must have closed its own
  // copy by now. Reading comes before waitpid because a child with more output than the pipe holds
  // would block and never exit.
  while ((got = ::read(ends[0], buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Empty when the file cannot be read whole. A /proc file of a process that ends while it
// is read fails with ESRCH, which the stream library throws from its read: that process
// is simply gone.
std::string ReadWhole(const std::filesystem::path& path) {
  // A file that does not exist yet also gives an empty string: the stream fails to open and the
  // iterator is at its end at once. The polling methods rely on this.
  std::ifstream in(path, std::ios::binary);
  try {
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// The name of a field of infocmp's source text: "bce" of "bce,", "colors" of "colors#0x100,".
std::string CapabilityName(const std::string& field) {
  return field.substr(0, std::min(field.find_first_of("#=,"), field.size()));
}

// Drops the `bce` capability and the `dropped` ones from infocmp's source text and renames
// the entry.
std::string WithoutCapabilities(const std::string& source, const std::vector<std::string>& dropped) {
  std::istringstream lines(source);
  std::string line;
  std::string out;
  bool named = false;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first line that is neither a comment nor indented holds the entry's names; it is
    // replaced whole, so the copy cannot be confused with the system's entry.
    if (!named && !std::isspace(static_cast<unsigned char>(line[0]))) {
      out += std::string(kTerminalName) + "|xterm-256color without back colour erase,\n";
      named = true;
      continue;
    }
    std::string kept;
    std::istringstream fields(line);
    std::string field;
    // Works field by field, as one line holds several capabilities: "am, bce, ccc," becomes "am,
    // ccc,". A line that loses all its fields is left out.
    while (fields >> field) {
      const std::string name = CapabilityName(field);
      if (name == "bce" || std::find(dropped.begin(), dropped.end(), name) != dropped.end()) continue;
      kept += " " + field;
    }
    if (!kept.empty()) out += "\t" + kept.substr(1) + "\n";
  }
  return out;
}

// The state letter of a process ('R', 'S', 'Z'...), or '\0' when there is no such process.
char ProcessState(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  // The process name stands in parentheses and may itself hold blanks and parentheses, so the
  // search is for the last one. In "12 (a) b) S 1" it finds the one before " S", and the state is
  // two characters further on.
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size()) return '\0';
  return stat[name_end + 2];
}

std::string Hex(unsigned char byte) {
  // Two digits and the closing NUL: 0x1b gives "1b", and 7 gives "07".
  char text[3];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-e2e-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so `pattern` has to be writable and afterwards holds the
  // real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all reports a failure there instead of throwing, which a destructor
  // must not let out.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool TmuxSession::TmuxAvailable() { return Run({"tmux", "-V"}).status == 0; }

// scratch_ is declared before the paths, so its directory exists when they are built from it. It
// is also destroyed after the destructor's body, when the server has been told to end.
TmuxSession::TmuxSession()
    : socket_(scratch_ / "tmux.socket"), pid_file_(scratch_ / "program.pid"), status_file_(scratch_ / "program.status") {}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  // The program ends first (asked, then forced), so that the launcher has written its status
  // before the scratch directory goes; the launcher itself ends with the server's terminal.
  if (ProgramRunning()) {
    ::kill(*program_pid_, SIGTERM);
    ::kill(*program_pid_, SIGCONT);  // a stopped program could not act on the SIGTERM
    // Tests whether there is a status at all, not its value: an exit status of 0 counts as ended.
    if (!WaitForExit(2s)) {
      ::kill(*program_pid_, SIGKILL);
      WaitForExit(1s);
    }
  } else if (ProgramPid(0ms)) {
    // The process is already gone, but the launcher may still be about to write the status file,
    // so it gets a moment before its directory is removed.
    WaitForExit(1s);
  }
  Tmux({"kill-server"});
}

TmuxSession::CommandResult TmuxSession::Tmux(std::vector<std::string> arguments) {
  // The socket path selects this session's server, and /dev/null as configuration keeps the user's
  // tmux settings out of the tests.
  std::vector<std::string> command = {"tmux", "-u", "-S", socket_.string(), "-f", "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const RunResult result = Run(command);
  return {result.status, result.output};
}

// Reads the system's entry as text, edits it and compiles the result into the scratch directory.
// The -x on both commands keeps the extended capabilities. An empty path means there was no source
// text, and Start stops on it; a failed compile is recorded as a test failure, but the directory
// is still returned.
std::filesystem::path TmuxSession::CompileTerminfo(const std::vector<std::string>& dropped) {
  const RunResult source = Run({"infocmp", "-x", "xterm-256color"});
  if (source.status != 0) {
    ADD_FAILURE() << "infocmp -x xterm-256color failed: " << source.output;
    return {};
  }
  const std::filesystem::path source_file = scratch_ / "nobce.terminfo";
  const std::filesystem::path directory = scratch_ / "terminfo";
  WriteBytes(source_file, WithoutCapabilities(source.output, dropped));
  std::filesystem::create_directories(directory);
  const RunResult compiled = Run({"tic", "-x", "-o", directory.string(), source_file.string()});
  if (compiled.status != 0) ADD_FAILURE() << "tic failed: " << compiled.output;
  return directory;
}

void TmuxSession::Start(const std::vector<std::string>& program_and_arguments,
                        const std::filesystem::path& working_directory, const StartOptions& options) {
  ASSERT_FALSE(started_) << "a session runs one program";
  ASSERT_FALSE(program_and_arguments.empty());
  for (const auto& [name, value] : options.environment) {
    ASSERT_FALSE(IsProgramPath(name)) << "the program's PATH is StartOptions::commands";
  }
  const std::filesystem::path commands = options.commands.empty() ? scratch_ / "commands" : options.commands;
  std::filesystem::create_directories(commands);
  const std::filesystem::path terminfo = CompileTerminfo(options.dropped_capabilities);
  ASSERT_FALSE(terminfo.empty());
  // Capture needs the size to lay out what tmux prints, so it is kept here and updated by Resize.
  columns_ = options.columns;
  rows_ = options.rows;

  std::vector<std::string> command;
  if (!options.line_before.empty()) {
    // The shell takes the first word after the script as $0, here the line to print, and the rest
    // as "$@", so neither needs quoting. exec then replaces the shell, which leaves no extra
    // process between tmux and the program.
    command = {"sh", "-c", "printf '%s\\n' \"$0\"; exec \"$@\"", options.line_before};
  }
  // env applies assignments from left to right, so a TERM in options.environment, added further
  // down, wins over this one. Removing ESCDELAY first means an inherited value cannot reach the
  // program when escape_delay_ms is empty.
  command.insert(command.end(), {"env", "-u", "ESCDELAY", "TERM=" + std::string(kTerminalName),
                                 "TERMINFO=" + terminfo.string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                 "PATH=" + commands.string()});
  if (options.escape_delay_ms) command.push_back("ESCDELAY=" + std::to_string(*options.escape_delay_ms));
  for (const auto& [name, value] : options.environment) command.push_back(name + "=" + value);
  command.insert(command.end(), {QUILLMARK_E2E_LAUNCHER, pid_file_.string(), status_file_.string()});
  command.insert(command.end(), program_and_arguments.begin(), program_and_arguments.end());

  // remain-on-exit keeps the pane, and what it shows, should the launcher itself fail.
  std::vector<std::string> arguments = {"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
                                        "new-session", "-d", "-s", kSessionName,
                                        "-x", std::to_string(columns_), "-y", std::to_string(rows_),
                                        "-c", working_directory.string()};
  // The lone ";" words above separate tmux commands within one call, so remain-on-exit is set
  // before the pane exists and holds even for a command that fails at once.
  arguments.insert(arguments.end(), command.begin(), command.end());
  // Set before tmux is called, so the destructor also cleans up after a start that failed halfway.
  started_ = true;
  const CommandResult result = Tmux(arguments);
  ASSERT_EQ(result.status, 0) << "tmux did not start: " << result.output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& key_names) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), key_names.begin(), key_names.end());
  const CommandResult result = Tmux(arguments);
  EXPECT_EQ(result.status, 0) << "send-keys failed: " << result.output;
}

void TmuxSession::SendText(std::string_view text) {
  // With -l key names lose their meaning: "Enter" types five letters.
  const CommandResult result = Tmux({"send-keys", "-t", kSessionName, "-l", std::string(text)});
  EXPECT_EQ(result.status, 0) << "send-keys -l failed: " << result.output;
}

void TmuxSession::SendBytes(std::string_view bytes) {
  // -H takes each byte as its own hexadecimal argument: ESC [ H goes as 1b 5b 48.
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName, "-H"};
  for (char byte : bytes) arguments.push_back(Hex(static_cast<unsigned char>(byte)));
  const CommandResult result = Tmux(arguments);
  EXPECT_EQ(result.status, 0) << "send-keys -H failed: " << result.output;
}

void TmuxSession::PasteBytes(std::string_view bytes) {
  const std::filesystem::path file = scratch_ / "paste";
  WriteBytes(file, bytes);
  CommandResult result = Tmux({"load-buffer", "-b", "paste", file.string()});
  EXPECT_EQ(result.status, 0) << "load-buffer failed: " << result.output;
  // -r keeps line feeds from being turned into carriage returns, and -d deletes the buffer once
  // pasted. The bytes travel through a file, so the length of a command line does not limit them.
  result = Tmux({"paste-buffer", "-d", "-r", "-b", "paste", "-t", kSessionName});
  EXPECT_EQ(result.status, 0) << "paste-buffer failed: " << result.output;
}

void TmuxSession::SendEscapeAlone() {
  SendKeys({"Escape"});
  // Lasts 3 * 40 = 120 ms, whatever escape_delay_ms the session was started with.
  std::this_thread::sleep_for(kEscapeAlonePause);
}

CapturedScreen TmuxSession::Capture() {
  // -e keeps the colours as escape sequences and -N keeps trailing blanks, both needed to compare
  // cells. If the capture fails, a screen made from the size alone is returned, so WaitFor goes on
  // polling until its deadline.
  const CommandResult result = Tmux({"capture-pane", "-p", "-e", "-N", "-t", kSessionName});
  if (result.status != 0) return CapturedScreen(rows_, columns_);
  return CapturedScreen::Parse(result.output, rows_, columns_);
}

::testing::AssertionResult TmuxSession::WaitFor(const std::function<bool(const CapturedScreen&)>& predicate,
                                                std::string_view what, std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // The predicate runs before the deadline is checked, so even a deadline of 0 ms gets one look,
    // and the screen in the failure message is the one that was just rejected.
    CapturedScreen screen = Capture();
    if (predicate(screen)) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= give_up) {
      return ::testing::AssertionFailure() << "timed out waiting for " << what << "; the screen shows:\n"
                                           << screen.Dump();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

::testing::AssertionResult TmuxSession::WaitForText(int row, int column, std::string_view text,
                                                    std::chrono::milliseconds deadline) {
  // Cells are counted in glyphs, not bytes: an arrow takes three bytes in UTF-8 but one glyph.
  const int length = static_cast<int>(SplitGlyphs(text).size());
  const std::string wanted(text);
  return WaitFor([&](const CapturedScreen& screen) { return screen.Text(row, column, length) == wanted; },
                 "'" + wanted + "' at row " + std::to_string(row) + " column " + std::to_string(column), deadline);
}

std::optional<pid_t> TmuxSession::ProgramPid(std::chrono::milliseconds deadline) {
  // Once read, the id is kept, so later calls return at once even after the program has ended. A
  // deadline of 0 ms means a single look at the file.
  if (program_pid_) return program_pid_;
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const std::string text = ReadWhole(pid_file_);
    if (!text.empty()) {
      program_pid_ = static_cast<pid_t>(std::stol(text));
      return program_pid_;
    }
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::istringstream status(ReadWhole(status_file_));
    std::string how;
    int number = 0;
    // The file holds a word and a number: "signal 9" gives 128 + 9 = 137, and with another word
    // the number is returned as it stands. A missing or half-written file without a number fails
    // to parse and is read again.
    if (status >> how >> number) return how == "signal" ? 128 + number : number;
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::ProgramRunning() {
  const std::optional<pid_t> pid = ProgramPid(0ms);
  if (!pid) return false;
  const char state = ProcessState(*pid);
  // A stopped process, state T, still counts as running, which is why the destructor sends SIGCONT
  // along with SIGTERM.
  return state != '\0' && state != 'Z' && state != 'X';
}

void TmuxSession::Resize(int columns, int rows) {
  const CommandResult result = Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y",
                                     std::to_string(rows)});
  EXPECT_EQ(result.status, 0) << "resize-window failed: " << result.output;
  columns_ = columns;
  rows_ = rows;
}

void TmuxSession::ClosePane() {
  const CommandResult result = Tmux({"kill-pane", "-t", kSessionName});
  EXPECT_EQ(result.status, 0) << "kill-pane failed: " << result.output;
}

std::string TmuxSession::PaneFormat(std::string_view format) {
  // tmux ends the value with a line feed, which is stripped so that "1" compares equal. The status
  // is not looked at: after a failure the text is tmux's error message.
  std::string output = Tmux({"display-message", "-p", "-t", kSessionName, std::string(format)}).output;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

::testing::AssertionResult TmuxSession::WaitForPaneFormat(std::string_view format, std::string_view expected,
                                                          std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const std::string value = PaneFormat(format);
    if (value == expected) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= give_up) {
      return ::testing::AssertionFailure() << format << " is '" << value << "', expected '" << expected << "'";
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

::testing::AssertionResult TmuxSession::WaitForShellModes(std::chrono::milliseconds deadline) {
  // stty is given the pane's terminal by name because Run connects its standard input to
  // /dev/null.
  const std::string tty = PaneFormat("#{pane_tty}");
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const RunResult modes = Run({"stty", "-a", "-F", tty});
    std::istringstream words(modes.output);
    std::vector<std::string> flags{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    std::string missing;
    for (const char* flag : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon", "opost", "onlcr"}) {
      // stty puts a minus before a mode that is off, so whole words are compared: "-echo" must not
      // pass for "echo". Each absent mode is collected for the failure message.
      if (std::find(flags.begin(), flags.end(), flag) == flags.end()) missing += std::string(" ") + flag;
    }
    if (modes.status == 0 && missing.empty()) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= give_up) {
      return ::testing::AssertionFailure() << "the terminal's modes lack" << missing << ":\n" << modes.output;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace quillmark::e2e
