/*
 * Passes cell operations on to the console in memory and decides when the platform shows a frame.
 * Drawing changes memory alone; cursor sets and input polls go through PresentIfDue, while Sleep
 * calls Present directly.
 */
#include "console/framed_console.h"

namespace con {

void FramedConsole::Present() {
  if (!screen_ || !presenting_) return;
  // Stamped before ShowFrame, so the time spent showing a frame counts towards the next interval.
  last_frame_ms_ = clock_();
  ShowFrame(*screen_);
}

void FramedConsole::PresentIfDue() {
  // After a frame at 100 ms, the next is due from 116 ms.
  if (clock_() - last_frame_ms_ >= FrameMs) Present();
}

void FramedConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  if (screen_) screen_->GetScreenBufferInfo(info);
}

// Every write statement ends by setting the cursor.
void FramedConsole::SetCursorPosition(Coord position) {
  if (!screen_) return;
  screen_->SetCursorPosition(position);
  PresentIfDue();
}

void FramedConsole::FillAttribute(uint16_t attribute, uint32_t length, Coord start) {
  if (screen_) screen_->FillAttribute(attribute, length, start);
}

void FramedConsole::FillCharacter(uint8_t character, uint32_t length, Coord start) {
  if (screen_) screen_->FillCharacter(character, length, start);
}

void FramedConsole::WriteCell(uint8_t character, uint16_t attribute, Coord at) {
  if (screen_) screen_->WriteCell(character, attribute, at);
}

void FramedConsole::Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) {
  if (screen_) screen_->Scroll(source, clip, destination, fill);
}

uint32_t FramedConsole::GetNumberOfInputEvents() {
  PresentIfDue();
  return PollInput();
}

bool FramedConsole::ReadInput(InputRecord& record) { return TakeInput(record); }

void FramedConsole::Sleep(uint32_t milliseconds) {
  // Presented first, so the screen is current during the wait.
  Present();
  WaitFor(milliseconds);
}

}  // namespace con
