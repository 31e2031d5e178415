// The console layer's screen: start-up, the window, the cursor, colours
// and the write statements, each a fixed sequence of device operations
// (console_device.h).
#include "console/crt.h"
#include "console/crt_device.h"

namespace con {

uint32_t WindMinX, WindMinY, WindMaxX, WindMaxY;
uint8_t TextAttr;
rt::TextOut Output;
ConsoleDevice* CrtDevice = nullptr;

namespace {

// The cursor while a write is being processed; the console's own otherwise.
uint32_t CurrX, CurrY;
// The screen buffer's width at start-up, in cells.
uint32_t BufferWidth;

uint32_t WindowWidth() { return WindMaxX - WindMinX + 1; }
uint32_t WindowHeight() { return WindMaxY - WindMinY + 1; }

// The console's 0-based cell of the layer's absolute 1-based column and row.
Coord ConsoleCell(uint32_t x, uint32_t y) { return Coord{static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)}; }

ScreenBufferInfo QueryScreen() {
  ScreenBufferInfo info{};  // a failed query leaves zeros
  CrtDevice->GetScreenBufferInfo(info);
  return info;
}

// Window row 1 goes; rows 2..H move up; row H becomes blank in TextAttr.
void RemoveLine() {
  SmallRect source{static_cast<int16_t>(WindMinX - 1), static_cast<int16_t>(WindMinY),
                   static_cast<int16_t>(WindMaxX - 1), static_cast<int16_t>(WindMaxY - 1)};
  SmallRect clip{static_cast<int16_t>(WindMinX - 1), static_cast<int16_t>(WindMinY - 1),
                 static_cast<int16_t>(WindMaxX - 1), static_cast<int16_t>(WindMaxY - 1)};
  CrtDevice->Scroll(source, clip, ConsoleCell(WindMinX, WindMinY), CharInfo{' ', TextAttr});
}

void WriteChar(uint8_t b) {
  switch (b) {
    case 7: break;
    case 8:
      if (CurrX > WindMinX) --CurrX;
      break;
    case 10: ++CurrY; break;
    case 13: CurrX = WindMinX; break;
    default: CrtDevice->WriteCell(b, TextAttr, ConsoleCell(CurrX, CurrY)); ++CurrX;
  }
  if (CurrX > WindMaxX) {
    CurrX = WindMinX;
    ++CurrY;
  }
  while (CurrY > WindMaxY) {
    RemoveLine();
    --CurrY;
  }
}

}  // namespace

void CrtStartUp(ConsoleDevice& console) {
  CrtDevice = &console;
  ScreenBufferInfo info = QueryScreen();
  TextAttr = static_cast<uint8_t>(info.wAttributes);
  WindMinX = static_cast<uint32_t>(info.srWindow.Left + 1);
  WindMinY = static_cast<uint32_t>(info.srWindow.Top + 1);
  WindMaxX = static_cast<uint32_t>(info.srWindow.Right + 1);
  WindMaxY = static_cast<uint32_t>(info.srWindow.Bottom + 1);
  BufferWidth = static_cast<uint32_t>(info.dwSize.X);
  ResetKeyboard();
  Output = rt::TextOut{};
  Output.Flush = CrtWrite;
  Output.FlushPerStatement = true;
}

void CrtWrite(rt::TextOut& stream) {
  ScreenBufferInfo info = QueryScreen();
  CurrX = static_cast<uint32_t>(info.dwCursorPosition.X + 1);
  CurrY = static_cast<uint32_t>(info.dwCursorPosition.Y + 1);
  for (size_t i = 0; i < stream.Count; ++i) WriteChar(static_cast<uint8_t>(stream.Buffer[i]));
  CrtDevice->SetCursorPosition(ConsoleCell(CurrX, CurrY));
  stream.Count = 0;
}

// Row by row, attributes then spaces; a window as wide as the buffer is
// one run of cells, cleared in one fill of each.
void ClrScr() {
  uint32_t width = WindowWidth();
  if (width == BufferWidth) {
    CrtDevice->FillAttribute(TextAttr, width * WindowHeight(), ConsoleCell(WindMinX, WindMinY));
    CrtDevice->FillCharacter(' ', width * WindowHeight(), ConsoleCell(WindMinX, WindMinY));
  } else {
    for (uint32_t y = WindMinY; y <= WindMaxY; ++y) {
      CrtDevice->FillAttribute(TextAttr, width, ConsoleCell(WindMinX, y));
      CrtDevice->FillCharacter(' ', width, ConsoleCell(WindMinX, y));
    }
  }
  GotoXY(1, 1);
}

void GotoXY(uint8_t x, uint8_t y) {
  if (x < 1 || x > WindowWidth()) return;
  if (y < 1 || y > WindowHeight()) return;
  CrtDevice->SetCursorPosition(ConsoleCell(WindMinX + x - 1, WindMinY + y - 1));
}

void TextColor(uint8_t color) { TextAttr = static_cast<uint8_t>((color & 0x8F) | (TextAttr & 0x70)); }

void Delay(uint16_t milliseconds) { CrtDevice->Sleep(milliseconds); }

}  // namespace con
