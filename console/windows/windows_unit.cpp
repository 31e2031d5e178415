// The console unit on Windows: the layer on the process's own console.
// The console keeps what was drawn, so there is nothing to shut down.
#include "console/console_unit.h"
#include "console/crt.h"
#include "console/windows/windows_console.h"

namespace con {

namespace {

void StartConsole() {
  static WindowsConsole console;
  console.Start();
  CrtStartUp(console);
}

}  // namespace

const rt::Unit ConsoleUnit = {"Crt", StartConsole, nullptr, true};

}  // namespace con
