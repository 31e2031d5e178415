#include "tests/support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

// The emulator's answers to the program's queries go back to the program,
// or wait while answers are held.
void PtyTerminal::AnswerProgram(const char* bytes, size_t length, void* user) {
  static_cast<PtyTerminal*>(user)->Answer(std::string_view(bytes, length));
}

// A terminal sends a key's sequence whole: an answer never comes between
// its bytes, even where a test types it in pieces (a piece that ends in
// ESC or "ESC [" holds answers back until the next, or for
// PieceWaitMs: it may have been the Escape key).
void PtyTerminal::Answer(std::string_view bytes) {
  if (holding_answers_) {
    held_answers_.append(bytes);
    return;
  }
  if (inside_typed_sequence_) {
    deferred_answers_.append(bytes);
    return;
  }
  Type(bytes);
}

void PtyTerminal::SendHeldAnswers(int pieces, int pause_ms) {
  holding_answers_ = false;
  std::string answers = std::move(held_answers_);
  held_answers_.clear();
  size_t piece = answers.size() / static_cast<size_t>(pieces) + 1;
  for (size_t at = 0; at < answers.size(); at += piece) {
    if (at > 0) Drain(pause_ms);
    Type(std::string_view(answers).substr(at, piece));
  }
}

PtyTerminal::PtyTerminal(int columns, int rows) : screen_(columns, rows) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  screen_.OnAnswer(AnswerProgram, this);
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
}

void PtyTerminal::Close() {
  close(master_);
  master_ = -1;
}

void PtyTerminal::Start(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                        Session session) {
  session_ = session;
  job_pid_ = -1;
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    if (session == Session::Job) {
      // Like a shell: the program in a group of its own, in the foreground;
      // when it stops, the shell takes the terminal, and SIGUSR1 is `fg`:
      // the terminal to the program, then a continue.
      pid_t job = fork();
      if (job > 0) {
        signal(SIGTTOU, SIG_IGN);  // a shell takes its terminal back from the background
        static volatile sig_atomic_t fg = 0;
        struct sigaction on_fg {};
        on_fg.sa_handler = [](int) { fg = 1; };
        sigaction(SIGUSR1, &on_fg, nullptr);  // no SA_RESTART: the wait returns
        setpgid(job, job);
        tcsetpgrp(slave_, job);
        int status = 0;
        for (;;) {
          pid_t got = waitpid(job, &status, WUNTRACED);
          if (got < 0 && errno == EINTR && fg) {
            fg = 0;
            tcsetpgrp(slave_, job);
            kill(-job, SIGCONT);
            continue;
          }
          if (got < 0) continue;
          if (WIFSTOPPED(status)) {
            tcsetpgrp(slave_, getpgrp());
            continue;
          }
          break;
        }
        if (WIFSIGNALED(status)) {
          signal(WTERMSIG(status), SIG_DFL);
          raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
      }
      // Either side may take the terminal first, as a shell and its child
      // do; from the background that raises SIGTTOU, so the child ignores
      // it meanwhile (it would stop there, and never start).
      signal(SIGTTOU, SIG_IGN);
      setpgid(0, 0);
      tcsetpgrp(slave_, getpid());
      signal(SIGTTOU, SIG_DFL);
    }
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    if (slave_ > 2) close(slave_);
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (ignore_hangup_) signal(SIGHUP, SIG_IGN);
    // The entry TERM names, from the system's folders only.
    setenv("TERM", name_.c_str(), 1);
    unsetenv("TERMINFO");
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(variable);
    if (!locale_.empty()) setenv("LC_ALL", locale_.c_str(), 1);
    // A run under a checker (make test-valgrind) names it and its options,
    // split at spaces, in PTY_PROGRAM_WRAPPER.
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("PTY_PROGRAM_WRAPPER")) {
      std::istringstream split(wrapper);
      for (std::string word; split >> word;) words.push_back(word);
    }
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    if (address_space_ != 0) {
      rlimit limit{address_space_, address_space_};
      setrlimit(RLIMIT_AS, &limit);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
}

void PtyTerminal::Type(std::string_view bytes) {
  typed_at_ms_ = NowMs();
  inside_typed_sequence_ =
      !bytes.empty() &&
      (bytes.back() == '\x1b' || bytes.substr(bytes.size() - std::min<size_t>(2, bytes.size())) == "\x1b[");
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (!inside_typed_sequence_ && !deferred_answers_.empty()) {
    std::string answers = std::move(deferred_answers_);
    deferred_answers_.clear();
    Type(answers);
  }
}

bool PtyTerminal::Pump(int milliseconds) {
  if (inside_typed_sequence_ && NowMs() - typed_at_ms_ >= PieceWaitMs) Type("");
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, milliseconds) <= 0) return false;
  char bytes[4096];
  ssize_t n = read(master_, bytes, sizeof bytes);
  if (n <= 0) return false;
  received_.append(bytes, static_cast<size_t>(n));
  // Before the emulator answers the device attributes that follow it.
  if (keyboard_protocol_ && std::string_view(bytes, static_cast<size_t>(n)).find("\x1b[?u") != std::string_view::npos)
    Answer("\x1b[?0u");
  if (!background_answer_.empty() &&
      std::string_view(bytes, static_cast<size_t>(n)).find("\x1b]11;?") != std::string_view::npos)
    Answer("\x1b]11;" + background_answer_ + "\x1b\\");
  screen_.Feed(std::string_view(bytes, static_cast<size_t>(n)));
  int rows = 0, columns = 0;
  std::string chunk(bytes, static_cast<size_t>(n));
  size_t request = chunk.find("\x1b[8;");
  if (grow_on_request_ && request != std::string::npos &&
      std::sscanf(chunk.c_str() + request, "\x1b[8;%d;%dt", &rows, &columns) == 2 && rows > 0 && columns > 0)
    Resize(columns, rows);
  return true;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& ready, int milliseconds) {
  long long deadline = NowMs() + milliseconds;
  while (!ready()) {
    long long left = deadline - NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(left < 20 ? left : 20));
  }
  return true;
}

bool PtyTerminal::WaitForText(std::string_view text, int milliseconds) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, milliseconds);
}

void PtyTerminal::Drain(int milliseconds) {
  long long deadline = NowMs() + milliseconds;
  while (NowMs() < deadline) Pump(10);
}

int PtyTerminal::WaitForExit(int milliseconds, int* signal_number, Reading reading) {
  long long deadline = NowMs() + milliseconds;
  int status = 0;
  while (NowMs() < deadline) {
    if (reading == Reading::Yes)
      Pump(10);
    else
      usleep(10000);
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      while (Pump(20)) {}
      if (signal_number != nullptr) *signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return -1;
}

bool PtyTerminal::Ended(int& status) {
  int raw = 0;
  if (pid_ <= 0 || waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  pid_ = -1;
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return true;
}

// Never once the program is gone: kill(-1, ...) would signal every process.
void PtyTerminal::Kill(int signal_number) {
  pid_t pid = pid_;
  if (pid > 0) kill(pid, signal_number);
}

void PtyTerminal::KillProgram(int signal_number) {
  pid_t program = ProgramPid();
  if (program > 0) kill(-program, signal_number);
}

void PtyTerminal::Foreground() {
  pid_t pid = pid_;
  if (pid <= 0) return;
  // As a person would: once the shell has taken the terminal at the stop.
  for (long long deadline = NowMs() + 2000; ForegroundGroup() != pid && NowMs() < deadline;) usleep(1000);
  kill(pid, SIGUSR1);
}

pid_t PtyTerminal::ProgramPid() const {
  if (job_pid_ > 0) return job_pid_;
  if (session_ == Session::Leader) return pid_;
  // The shell's one child.
  std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
  pid_t child = -1;
  children >> child;
  job_pid_ = child;
  return child;
}

void PtyTerminal::Resize(int columns, int rows) {
  screen_.Resize(columns, rows);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);  // the program is sent SIGWINCH
}

void PtyTerminal::ClaimSize(int columns, int rows) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(slave_, TIOCSWINSZ, &size);
}

pid_t PtyTerminal::ForegroundGroup() const { return tcgetpgrp(master_); }

bool PtyTerminal::Stopped() const {
  std::ifstream stat("/proc/" + std::to_string(ProgramPid()) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  return state == "T";
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

std::string PtyTerminal::UnreadInput() {
  // Out of line mode for the moment, so an unfinished line reads too.
  termios modes = Modes(), raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(slave_, TCSANOW, &raw);
  std::string unread;
  char bytes[256];
  for (ssize_t n; (n = read(slave_, bytes, sizeof bytes)) > 0;) unread.append(bytes, static_cast<size_t>(n));
  tcsetattr(slave_, TCSANOW, &modes);
  return unread;
}
