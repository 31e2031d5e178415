// The console layer on the real Windows console, statement by statement,
// against a separate in-memory console: after every statement followed by
// a presentation, the whole screen buffer (characters read back both as
// UTF-16 and through the console's own code page, and attributes), the
// cursor, the console's attribute and its output code page are what the
// same statement leaves in memory, with each byte shown as the layer's
// original sequence shows it (the output code page switched to the
// system's ANSI one around a one-byte WriteConsoleOutputCharacterA). And
// between two statements without a presentation, the console still shows
// the previous frame whole. Run in a console of its own, for three start
// code pages and two window shapes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/crt.h"
#include "console/crt_device.h"
#include "console/memory_console.h"
#include "console/windows/windows_console.h"
#include "tests/support/console_handles.h"

namespace con {
namespace {

struct Shape {
  const char* name;
  SHORT buffer_width, buffer_height;
  SMALL_RECT window;
};

class ReadBack {
 public:
  explicit ReadBack(UINT code_page, const Shape& shape) : out_(OpenConsole("CONOUT$")), code_page_(code_page) {
    previous_out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, out_);
    SetConsoleOutputCP(code_page);
    // The window first made small enough for any buffer, then the buffer
    // sized, then the window.
    SMALL_RECT corner{0, 0, 0, 0};
    SetConsoleWindowInfo(out_, TRUE, &corner);
    SetConsoleScreenBufferSize(out_, COORD{shape.buffer_width, shape.buffer_height});
    SetConsoleWindowInfo(out_, TRUE, &shape.window);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    size_ = info.dwSize;
    window_ = info.srWindow;
    DWORD done;
    DWORD cells = static_cast<DWORD>(size_.X) * static_cast<DWORD>(size_.Y);
    FillConsoleOutputCharacterW(out_, L' ', cells, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(out_, 0x07, cells, COORD{0, 0}, &done);
    SetConsoleTextAttribute(out_, 0x07);
    SetConsoleCursorPosition(out_, COORD{0, 0});
    LearnBytes();
    mirror_ = std::make_unique<MemoryConsole>(
        size_.X, size_.Y, SmallRect{window_.Left, window_.Top, window_.Right, window_.Bottom}, 0x07);
    previous_ = std::make_unique<MemoryConsole>(*mirror_);
    device_.Start();
    CrtStartUp(device_);
  }
  ~ReadBack() {
    SetStdHandle(STD_OUTPUT_HANDLE, previous_out_);
    CloseHandle(out_);
  }

  std::string Describe() const {
    return "buffer " + std::to_string(size_.X) + "x" + std::to_string(size_.Y) + ", window " +
           std::to_string(window_.Left) + "," + std::to_string(window_.Top) + " to " + std::to_string(window_.Right) +
           "," + std::to_string(window_.Bottom);
  }
  bool Shaped(const Shape& shape) const {
    return size_.X == shape.buffer_width && size_.Y == shape.buffer_height && window_.Left == shape.window.Left &&
           window_.Right == shape.window.Right && window_.Top == shape.window.Top &&
           window_.Bottom == shape.window.Bottom;
  }

  // Runs `statement` on the console and presents it, then on the
  // in-memory console, and compares; returns the console calls the
  // statement and its presentation made.
  uint64_t Run(const std::string& name, const std::function<void()>& statement) {
    uint64_t calls = RunUnpresented(statement);
    before_ = device_.ConsoleCalls();
    device_.Present();
    calls += device_.ConsoleCalls() - before_;
    Compare(name, *mirror_);
    *previous_ = *mirror_;
    return calls;
  }
  // Runs `statement` without a presentation; the console must still show
  // the last frame presented.
  uint64_t RunUnpresented(const std::function<void()>& statement) {
    before_ = device_.ConsoleCalls();
    CrtDevice = &device_;
    statement();
    uint64_t calls = device_.ConsoleCalls() - before_;
    CrtDevice = mirror_.get();
    statement();
    CrtDevice = &device_;
    return calls;
  }
  void ComparePrevious(const std::string& name) { Compare(name, *previous_); }

 private:
  // What the layer's original sequence shows for each byte: written to
  // the buffer's last cell under the ANSI code page, read back under the
  // console's own.
  void LearnBytes() {
    COORD corner{static_cast<SHORT>(size_.X - 1), static_cast<SHORT>(size_.Y - 1)};
    for (int b = 0; b < 256; ++b) {
      UINT own = GetConsoleOutputCP();
      SetConsoleOutputCP(GetACP());
      CHAR byte = static_cast<CHAR>(b);
      DWORD done;
      WriteConsoleOutputCharacterA(out_, &byte, 1, corner, &done);
      SetConsoleOutputCP(own);
      SMALL_RECT cell{corner.X, corner.Y, corner.X, corner.Y};
      CHAR_INFO wide{}, narrow{};
      ReadConsoleOutputW(out_, &wide, COORD{1, 1}, COORD{0, 0}, &cell);
      cell = SMALL_RECT{corner.X, corner.Y, corner.X, corner.Y};
      ReadConsoleOutputA(out_, &narrow, COORD{1, 1}, COORD{0, 0}, &cell);
      wide_[b] = wide.Char.UnicodeChar;
      narrow_[b] = narrow.Char.AsciiChar;
    }
    DWORD done;
    FillConsoleOutputCharacterW(out_, L' ', 1, corner, &done);
  }

  void Compare(const std::string& name, const MemoryConsole& expected_console) {
    SCOPED_TRACE(name);
    std::vector<CHAR_INFO> wide(static_cast<size_t>(size_.X) * size_.Y), narrow(wide.size());
    SMALL_RECT all{0, 0, static_cast<SHORT>(size_.X - 1), static_cast<SHORT>(size_.Y - 1)};
    ASSERT_TRUE(ReadConsoleOutputW(out_, wide.data(), size_, COORD{0, 0}, &all));
    all = SMALL_RECT{0, 0, static_cast<SHORT>(size_.X - 1), static_cast<SHORT>(size_.Y - 1)};
    ASSERT_TRUE(ReadConsoleOutputA(out_, narrow.data(), size_, COORD{0, 0}, &all));
    int differences = 0;
    for (int y = 0; y < size_.Y && differences < 3; ++y)
      for (int x = 0; x < size_.X && differences < 3; ++x) {
        const Cell& expected = expected_console.At(x, y);
        const CHAR_INFO& w = wide[static_cast<size_t>(y) * size_.X + x];
        const CHAR_INFO& a = narrow[static_cast<size_t>(y) * size_.X + x];
        bool same = w.Char.UnicodeChar == wide_[expected.Char] && a.Char.AsciiChar == narrow_[expected.Char] &&
                    w.Attributes == expected.Attributes && a.Attributes == expected.Attributes;
        if (same) continue;
        ++differences;
        ADD_FAILURE() << "cell " << x << "," << y << ": byte " << int(expected.Char) << " attribute "
                      << expected.Attributes << " shows U+" << std::hex << int(w.Char.UnicodeChar) << " / "
                      << int(static_cast<uint8_t>(a.Char.AsciiChar)) << " attribute " << w.Attributes << ", expected U+"
                      << int(wide_[expected.Char]) << " / " << int(static_cast<uint8_t>(narrow_[expected.Char]));
      }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    EXPECT_EQ(info.dwCursorPosition.X, expected_console.Cursor().X);
    EXPECT_EQ(info.dwCursorPosition.Y, expected_console.Cursor().Y);
    EXPECT_EQ(info.wAttributes, 0x07) << "the console's own attribute";
    EXPECT_EQ(GetConsoleOutputCP(), code_page_) << "the output code page, never switched";
  }

  HANDLE out_, previous_out_;
  UINT code_page_;
  COORD size_{};
  SMALL_RECT window_{};
  WCHAR wide_[256] = {};
  CHAR narrow_[256] = {};
  // A clock that never moves: the device presents only when told to.
  WindowsConsole device_{[]() -> int64_t { return 0; }};
  uint64_t before_ = 0;
  std::unique_ptr<MemoryConsole> mirror_, previous_;
};

TEST(WindowsConsole, EveryStatementLeavesWhatTheMemoryConsoleHolds) {
  const Shape shapes[] = {
      {"a 90x44 window in a 130x80 buffer", 130, 80, SMALL_RECT{0, 0, 89, 43}},
      {"a window as wide as its buffer", 100, 80, SMALL_RECT{0, 0, 99, 43}},
  };
  for (const Shape& shape : shapes)
    for (UINT code_page : {437u, 1252u, 850u}) {
      SCOPED_TRACE(std::string(shape.name) + ", code page " + std::to_string(code_page));
      ReadBack console(code_page, shape);
      ASSERT_TRUE(console.Shaped(shape)) << console.Describe();
      uint32_t width = WindMaxX - WindMinX + 1;
      console.Run("white", [] { TextColor(15); });
      uint64_t cell_calls = console.Run("a cell where the cursor is sent", [] {
        GotoXY(3, 3);
        Write('x');
      });
      EXPECT_LE(cell_calls, 4u) << "console calls for one drawn cell";
      for (int b = 0; b < 256; ++b) console.Run("byte " + std::to_string(b), [b] { Write(static_cast<char>(b)); });
      console.Run("wrapping at the right edge", [width] {
        TextColor(4);
        GotoXY(static_cast<uint8_t>(width - 3), 10);
        Write("past the right edge");
      });
      console.Run("refused moves", [width] {
        GotoXY(0, 5);
        GotoXY(static_cast<uint8_t>(width + 1), 1);
        GotoXY(1, 45);
        Write('!');
      });
      console.Run("scrolling at the bottom", [] {
        TextColor(0x8E);
        GotoXY(1, 43);
        WriteLn("one");
        WriteLn("two");
        WriteLn("three");
      });
      uint64_t clear_calls = console.Run("clear", [] { ClrScr(); });
      if (width == 100) {
        EXPECT_LE(clear_calls, 3u) << "console calls for a clear as wide as the buffer";
      }
      console.Run("after the clear", [] {
        TextColor(15);
        Write(12345);
      });
      // One tick's statements: until the frame is presented, the console
      // shows the one before, whole.
      console.RunUnpresented([] {
        GotoXY(10, 20);
        Write("ship");
      });
      console.ComparePrevious("between two statements of a tick");
      console.RunUnpresented([] {
        ClrScr();
        Write("next");
      });
      console.ComparePrevious("after the tick's last statement");
      uint64_t frame_calls = console.Run("the tick presented", [] {});
      EXPECT_LE(frame_calls, 2u) << "console calls for a frame";
    }
}

}  // namespace
}  // namespace con
