#include "console/terminal/terminal_console.h"

#include <sys/ioctl.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/terminal/startup_queries.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_signals.h"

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

}  // namespace

TerminalConsole::TerminalConsole(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd), sink_(output_fd), input_(input_fd) {}

void TerminalConsole::Start() {
  int columns = 80, rows = 24;
  bool output_is_terminal = isatty(output_fd_) == 1;
  // The terminal's own description (TERM names it): its keys, and what its
  // output understands. Without one that can address the cursor, what
  // every modern terminal understands.
  const char* name = std::getenv("TERM");
  TerminfoEntry description = TerminfoEntry::Load(name != nullptr ? name : "");
  OutputCapabilities output = OutputCapabilities::FromEntry(description);
  if (output.CursorAddress.empty()) output = OutputCapabilities::XtermClass();
  if (output_is_terminal) {
    TerminalSize(output_fd_, columns, rows);
    screen_ = std::make_unique<MemoryConsole>(columns, rows, OwnAttribute);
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
    SwitchOn("\x1b=", "\x1b>");
    if (replies.KeyboardProtocol) SwitchOn("\x1b[>15u", "\x1b[<u");
  }
  if (replies.CursorKnown && replies.CursorRow >= 1 && replies.CursorColumn >= 1 && replies.CursorRow <= rows &&
      replies.CursorColumn <= columns) {
    int x = replies.CursorColumn - 1, y = replies.CursorRow - 1;
    screen_->SetCursorPosition(Coord{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    presenter_->SetCursorKnown(x, y);
  }
  presenter_->SetSynchronizedUpdate(replies.SynchronizedUpdate);
  presenter_->SetDarkBackground(replies.DarkBackground);
}

void TerminalConsole::Present() {
  if (!screen_ || finished_) return;
  last_present_ms_ = CoarseMonotonicMs();
  if (TakeResize()) {
    int columns, rows;
    if (TerminalSize(output_fd_, columns, rows)) presenter_->SetTerminalSize(columns, rows);
    presenter_->Forget();
  }
  if (TakeResume()) presenter_->Forget();
  presenter_->Present(*screen_, sink_);
}

void TerminalConsole::Finish() {
  if (finished_) return;
  Present();
  TerminalSignalsHeld held;
  // Nothing is drawn after this: a report may follow on the screen.
  finished_ = true;
  RestoreTerminal();
}

void TerminalConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  if (screen_) screen_->GetScreenBufferInfo(info);
}
// Every write statement ends by setting the cursor: what it wrote reaches
// the terminal within a frame time, even when the program never sleeps.
void TerminalConsole::SetCursorPosition(Coord position) {
  if (!screen_) return;
  screen_->SetCursorPosition(position);
  PresentIfDue();
}

void TerminalConsole::PresentIfDue() {
  if (CoarseMonotonicMs() - last_present_ms_ >= FrameMs) Present();
}
void TerminalConsole::FillAttribute(uint16_t attribute, uint32_t length, Coord start) {
  if (screen_) screen_->FillAttribute(attribute, length, start);
}
void TerminalConsole::FillCharacter(uint8_t character, uint32_t length, Coord start) {
  if (screen_) screen_->FillCharacter(character, length, start);
}
void TerminalConsole::WriteCell(uint8_t character, uint16_t attribute, Coord at) {
  if (screen_) screen_->WriteCell(character, attribute, at);
}
void TerminalConsole::Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) {
  if (screen_) screen_->Scroll(source, clip, destination, fill);
}

uint32_t TerminalConsole::GetNumberOfInputEvents() {
  if (screen_) PresentIfDue();
  input_.ReadWaiting();
  return input_.Queued();
}

bool TerminalConsole::ReadInput(InputRecord& record) { return input_.Take(record); }

// Input is read as it arrives while the program sleeps, so a lone Escape is
// told from the start of a sequence by when its bytes came, not by which
// tick happened to read them.
void TerminalConsole::Sleep(uint32_t milliseconds) {
  Present();
  input_.WaitFor(milliseconds);
}

}  // namespace con
