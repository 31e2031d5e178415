#include "console/terminal/terminal_console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/terminal/input/answer_ledger.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/output_queue.h"
#include "console/terminal/startup_queries.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

namespace {

// The terminal's size, as much of it as the console holds: a larger
// terminal shows the console in its top-left corner.
bool TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = std::min<int>(size.ws_col, TerminalConsole::MaxColumns);
  rows = std::min<int>(size.ws_row, TerminalConsole::MaxRows);
  return true;
}

// The keypad as the description's key strings expect it: its own
// keypad-transmit mode, or none where it names none; without a
// description, the application keypad every modern terminal has.
struct KeypadMode {
  std::string On, Off;
};
KeypadMode KeypadModeOf(const TerminfoEntry& description, bool described) {
  if (!described) return {"\x1b=", "\x1b>"};
  return {Unpadded(description.String(Capability::KeypadXmit)), Unpadded(description.String(Capability::KeypadLocal))};
}

// The same terminal opened again, as a description of its own that never
// blocks (the one the program was given is shared with the shell, whose
// modes it must not change); -1 where it cannot be.
int OpenWithoutBlocking(int fd) {
  char name[256];
  if (ttyname_r(fd, name, sizeof name) != 0) return -1;
  int own = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own < 0) return -1;
  struct stat given, opened;
  if (fstat(fd, &given) != 0 || fstat(own, &opened) != 0 || given.st_rdev != opened.st_rdev) {
    close(own);
    return -1;
  }
  return own;
}

constexpr char DeviceAttributesQuestion[] = "\x1b[c";

}  // namespace

TerminalConsole::TerminalConsole(int input_fd, int output_fd)
    : FramedConsole(CoarseMonotonicMs),
      input_fd_(input_fd),
      output_fd_(output_fd),
      sink_(output_fd),
      input_(input_fd, SignalOfCharacter) {}

void TerminalConsole::Start() {
  int columns = 80, rows = 24;
  bool output_is_terminal = isatty(output_fd_) == 1;
  // The terminal's own description (TERM names it): its keys, and what its
  // output understands. Without one that can address the cursor, what
  // every modern terminal understands.
  const char* name = std::getenv("TERM");
  TerminfoEntry description = TerminfoEntry::Load(name != nullptr ? name : "");
  OutputCapabilities output = OutputCapabilities::FromEntry(description);
  bool described = !output.CursorAddress.empty();
  if (!described) output = OutputCapabilities::XtermClass();
  KeypadMode keypad = KeypadModeOf(description, described);
  if (output_is_terminal) {
    UseCodeset(LocaleCodeset());
    TerminalSize(output_fd_, columns, rows);
    SetScreen(std::make_unique<MemoryConsole>(columns, rows, OwnAttribute));
    presenter_ = std::make_unique<Presenter>(columns, rows, OwnAttribute, std::move(output));
  }
  bool input_is_terminal = isatty(input_fd_) == 1;
  // Nothing may reach a redirected output, not even the restoring reset.
  int restore_fd = output_is_terminal ? output_fd_ : -1;
  if (input_is_terminal)
    EnterRawMode(input_fd_, restore_fd);
  else if (output_is_terminal)
    EnterRawMode(output_fd_, restore_fd);
  InstallTerminalSignals();
  if (!output_is_terminal || !input_is_terminal) return;

  terminal_keys_ = TerminalKeys::FromEntry(description);
  input_.Decoder().UseTerminalKeys(&terminal_keys_);

  StartupAnswers replies = AskTerminal(sink_, input_);
  answers_seen_ = input_.OwedAnswersRead();
  pacer_.Started(replies.AskedMs, sink_.TotalBytes());
  if (replies.AnsweredMs >= 0) pacer_.StartupAnswered(replies.AnsweredMs);
  counts_queue_ = CountsItsQueue(output_fd_);
  frame_fd_ = OpenWithoutBlocking(output_fd_);
  if (frame_fd_ >= 0) sink_.UseDescriptor(frame_fd_);
  {
    TerminalSignalsHeld held;
    // The keypad's keys as keypad keys; with the kitty keyboard protocol,
    // every key as an event: presses, repeats, releases, modifiers alone
    // (flags: disambiguate 1, event types 2, alternate keys 4, all keys 8).
    if (!keypad.On.empty() && !keypad.Off.empty()) SwitchOn(keypad.On.c_str(), keypad.Off.c_str());
    if (replies.KeyboardProtocol) SwitchOn("\x1b[>15u", "\x1b[<u", KeyReports::Change);
  }
  TellPresenter(replies, columns, rows);
}

// What the start-up answers tell the presenter: where the cursor is,
// whether frames may be wrapped in synchronized updates, a dark background.
void TerminalConsole::TellPresenter(const StartupAnswers& replies, int columns, int rows) {
  if (replies.CursorKnown && replies.CursorRow >= 1 && replies.CursorColumn >= 1 && replies.CursorRow <= rows &&
      replies.CursorColumn <= columns) {
    int x = replies.CursorColumn - 1, y = replies.CursorRow - 1;
    Screen()->SetCursorPosition(Coord{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    presenter_->SetCursorKnown(x, y);
  }
  presenter_->SetSynchronizedUpdate(replies.SynchronizedUpdate);
  if (replies.SynchronizedUpdate) SynchronizedFrames();
  presenter_->SetDarkBackground(replies.DarkBackground);
}

// Only once the terminal has taken what went before (the last frame goes
// whole, whatever the line). A resize or a resumption may have changed
// what the terminal shows.
void TerminalConsole::ShowFrame(MemoryConsole& screen) {
  int64_t now = MonotonicMs();
  NoteSuspension();
  if (screen.TakeWritten()) unshown_ = true;
  if (finishing_) {
    sink_.FlushAll();
  } else {
    if (sink_.Pending()) sink_.Flush();
    if (sink_.Pending() || !pacer_.MayPresent(now, counts_queue_ ? QueuedOutputMs(output_fd_) : 0)) {
      frame_owed_ = true;
      return;
    }
  }
  frame_owed_ = false;
  if (TakeResize()) {
    pacer_.Interrupted(now, false);
    int columns, rows;
    if (TerminalSize(output_fd_, columns, rows)) presenter_->SetTerminalSize(columns, rows);
    presenter_->Forget();
    unshown_ = true;
  }
  if (TakeResume()) presenter_->Forget(), unshown_ = true;
  bool ask = !finishing_ && pacer_.ShouldAsk(now);
  {
    // A stop that comes between writing the question and counting it
    // waits for the count: the way to the stop must know it is owed.
    UnsettledAnswers unsettled;
    // A frame with nothing new is not worked out: it would send nothing.
    bool sent = unshown_ && presenter_->Present(screen, sink_, ask ? DeviceAttributesQuestion : "");
    unshown_ = false;
    if (sent) pacer_.Presented(now, sink_.TotalBytes());
    if (sent && ask) {
      pacer_.Asked(now);
      AskedDeviceAttributes(now);
      input_.Decoder().ExpectDeviceAttributes(now, pacer_.AnswerWaitMs(now, sink_.TotalBytes()));
    }
  }
  if (finishing_) sink_.FlushAll();
  if (sink_.Gone()) EndAsHangUp();
  SetAnswerWaitMs(pacer_.AnswerWaitMs(now, sink_.TotalBytes()));
}

// Once, even when the last frame fails (runs out of memory): the way out
// then gives the terminal back without it, and never tries it again.
void TerminalConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  finishing_ = true;
  Present();
  TerminalSignalsHeld held;
  // Nothing is drawn after this: a report may follow on the screen.
  StopPresenting();
  TypedForTheShell(input_.AfterEscape());
  RestoreTerminal();
}

uint32_t TerminalConsole::PollInput() {
  DecodeReadWhileWaiting();
  input_.ReadWaiting();
  AfterReading();
  return input_.Queued();
}

// An answer is taken as it comes, not at the next tick: the moment it
// came is what tells the pacer how the line keeps up. A frame held back
// goes as soon as the pace lets it or the terminal answers for the ones
// before it.
void TerminalConsole::WaitFor(uint32_t milliseconds) {
  DecodeReadWhileWaiting();
  int64_t deadline = MonotonicMs() + milliseconds;
  while (frame_owed_ || pacer_.QuestionInFlight()) {
    int64_t now = MonotonicMs();
    if (now >= deadline) return;
    int64_t until = deadline;
    if (frame_owed_ && pacer_.NextFrameMs() > now) until = std::min(until, pacer_.NextFrameMs());
    uint32_t answers = answers_seen_;
    input_.WaitUntil([&] { return input_.OwedAnswersRead() != answers; }, static_cast<uint32_t>(until - now));
    AfterReading();
    if (answers_seen_ == answers && MonotonicMs() < until) break;  // the input ended
    if (frame_owed_) Present();
  }
  int64_t left = deadline - MonotonicMs();
  if (left > 0) input_.WaitFor(static_cast<uint32_t>(left));
  AfterReading();
}

// A stop lent the terminal since the pacer last heard: the question in
// flight then tells nothing of the line, and the wait on the way may have
// read its answer.
void TerminalConsole::NoteSuspension() {
  uint32_t suspensions = Suspensions();
  if (suspensions == suspensions_seen_) return;
  suspensions_seen_ = suspensions;
  pacer_.Interrupted(MonotonicMs(), AnswersOwed() == 0);
}

void TerminalConsole::DecodeReadWhileWaiting() {
  if (!ReadWhileWaitingKept()) return;  // as nearly always: no signal held at every tick
  char bytes[512];
  size_t length;
  {
    TerminalSignalsHeld held;
    length = TakeReadWhileWaiting(bytes, sizeof bytes);
  }
  if (length > 0) input_.Decode(bytes, length);
}

// What reading told: a terminal that is gone ends the game, as its hangup
// would have (noticed here also where the program ignores the hangup
// signal); an answer to a device-attributes question (the start-up one
// that came late, or one after a frame) need not be waited for on the way
// out, and tells the pacer the terminal has taken the frames before it.
void TerminalConsole::AfterReading() {
  if (input_.TerminalGone()) EndAsHangUp();
  NoteSuspension();
  uint32_t answers = input_.OwedAnswersRead();
  if (answers == answers_seen_) return;
  answers_seen_ = answers;
  int64_t now = MonotonicMs();
  if (pacer_.TerminalAnswers())
    pacer_.Answered(now);
  else
    pacer_.StartupAnswered(now);
  DeviceAttributesAnswered();
  SetAnswerWaitMs(pacer_.AnswerWaitMs(now, sink_.TotalBytes()));
}

}  // namespace con
