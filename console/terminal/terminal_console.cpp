#include "console/terminal/terminal_console.h"

#include <sys/ioctl.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/terminal/locale_codeset.h"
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
  {
    TerminalSignalsHeld held;
    // The keypad's keys as keypad keys; with the kitty keyboard protocol,
    // every key as an event: presses, repeats, releases, modifiers alone
    // (flags: disambiguate 1, event types 2, alternate keys 4, all keys 8).
    if (!keypad.On.empty() && !keypad.Off.empty()) SwitchOn(keypad.On.c_str(), keypad.Off.c_str());
    if (replies.KeyboardProtocol) SwitchOn("\x1b[>15u", "\x1b[<u");
  }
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

// A resize or a resumption may have changed what the terminal shows.
void TerminalConsole::ShowFrame(MemoryConsole& screen) {
  if (TakeResize()) {
    int columns, rows;
    if (TerminalSize(output_fd_, columns, rows)) presenter_->SetTerminalSize(columns, rows);
    presenter_->Forget();
  }
  if (TakeResume()) presenter_->Forget();
  presenter_->Present(screen, sink_);
  if (sink_.Gone()) EndAsHangUp();
}

// Once, even when the last frame fails (runs out of memory): the way out
// then gives the terminal back without it, and never tries it again.
void TerminalConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  Present();
  TerminalSignalsHeld held;
  // Nothing is drawn after this: a report may follow on the screen.
  StopPresenting();
  RestoreTerminal();
}

uint32_t TerminalConsole::PollInput() {
  input_.ReadWaiting();
  AfterReading();
  return input_.Queued();
}

void TerminalConsole::WaitFor(uint32_t milliseconds) {
  input_.WaitFor(milliseconds);
  AfterReading();
}

// What reading told: a terminal that is gone ends the game, as its hangup
// would have (noticed here also where the program ignores the hangup
// signal); an answer to the start-up questions that came late need not be
// waited for on the way out.
void TerminalConsole::AfterReading() {
  if (input_.TerminalGone()) EndAsHangUp();
  if (answers_noted_ || !input_.Decoder().DeviceAttributesReported()) return;
  answers_noted_ = true;
  DeviceAttributesAnswered();
}

}  // namespace con
