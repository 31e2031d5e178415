// The console unit on Windows: the layer on the process's own console. The
// last frame goes onto the console before a report and at the end, and
// nothing is presented after, so a report stays where it was written.
#include "console/console_unit.h"
#include "console/crt.h"
#include "console/windows/windows_console.h"

namespace con {

namespace {

WindowsConsole* console = nullptr;

// Once, even when the last frame fails: it is never tried again.
void PresentLastFrame() {
  WindowsConsole* last = console;
  console = nullptr;
  if (last == nullptr) return;
  last->Present();
  last->StopPresenting();
}

void StartConsole() {
  static WindowsConsole windows_console;
  windows_console.Start();
  console = &windows_console;
  CrtStartUp(windows_console);
  rt::SetBeforeReport(PresentLastFrame, nullptr);
}

}  // namespace

const rt::Unit ConsoleUnit = {"Crt", StartConsole, PresentLastFrame, true};

}  // namespace con
