// The presenter on random frame sequences: cells written in every colour,
// blanks, blocks moved up and down, the console's own scroll; after every
// present the screen a terminal emulator (libvterm) shows must equal the
// console's cells, glyph and colours. Each sequence is played on several
// repertoires (the built-in xterm class, and the Linux console's, vt100's
// and ansi's descriptions where installed: 8 colours, none, no scrolling
// region), on a dark background and on one the terminal does not tell.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/crt.h"
#include "console/memory_console.h"
#include "console/terminal/output/glyphs.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
#include "tests/support/screen_check.h"
#include "tests/support/virtual_screen.h"

namespace {

constexpr uint16_t Own = 0x07;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  int Below(int limit) { return limit <= 0 ? 0 : Next() % limit; }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

void Check(const con::MemoryConsole& console, const VirtualScreen& terminal, const screen_check::Showing& showing) {
  std::string difference = screen_check::Difference(console, terminal, Own, showing);
  if (difference.empty()) return;
  std::fprintf(stderr, "%s\n", difference.c_str());
  std::abort();
}

std::vector<con::OutputCapabilities> Repertoires() {
  std::vector<con::OutputCapabilities> all{con::OutputCapabilities::XtermClass()};
  for (const char* name : {"linux", "vt100", "ansi"}) {
    con::TerminfoEntry entry = con::TerminfoEntry::Load(name);
    if (entry.Valid()) all.push_back(con::OutputCapabilities::FromEntry(entry));
  }
  return all;
}

void Play(const uint8_t* data, size_t size, const con::OutputCapabilities& repertoire, bool dark) {
  Bytes in(data, size);
  int width = 4 + in.Below(37), height = 2 + in.Below(11);
  con::MemoryConsole console(width, height, Own);
  con::Presenter presenter(width, height, Own, repertoire);
  presenter.SetDarkBackground(dark);
  int colours = repertoire.Colours;
  screen_check::Showing showing{!dark && colours >= 8, colours >= 16 ? 16 : colours >= 8 ? 8 : 0};
  VirtualScreen terminal(width, height);
  con::ByteSink sink;
  sink.SetObserver([](void* screen, std::string_view bytes) { static_cast<VirtualScreen*>(screen)->Feed(bytes); },
                   &terminal);
  con::CrtStartUp(console);

  while (!in.Empty()) {
    auto at = [&] { return con::Coord{static_cast<int16_t>(in.Below(width)), static_cast<int16_t>(in.Below(height))}; };
    switch (in.Below(6)) {
      case 0: {  // a run of cells in one colour
        con::Coord start = at();
        uint32_t length = 1 + in.Below(2 * width);
        console.FillCharacter(in.Next(), length, start);
        console.FillAttribute(in.Next(), length, start);
        break;
      }
      case 1: {  // blanks
        con::Coord start = at();
        uint32_t length = 1 + in.Below(width * height);
        console.FillCharacter(' ', length, start);
        console.FillAttribute(in.Next(), length, start);
        break;
      }
      case 2: {  // a block of whole rows moves up or down
        int16_t top = static_cast<int16_t>(in.Below(height)),
                bottom = static_cast<int16_t>(top + in.Below(height - top));
        int16_t shift = static_cast<int16_t>(in.Below(2 * height + 1) - height);
        con::SmallRect block{0, top, static_cast<int16_t>(width - 1), bottom};
        con::SmallRect all{0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)};
        console.Scroll(block, all, con::Coord{0, static_cast<int16_t>(top + shift)}, con::CharInfo{' ', in.Next()});
        break;
      }
      case 3:  // writing past the last row scrolls the window
        con::GotoXY(static_cast<uint8_t>(1 + in.Below(width)), static_cast<uint8_t>(height));
        con::TextColor(in.Next());
        con::WriteLn("scroll");
        break;
      case 4:  // the terminal lost its content
        presenter.Forget();
        terminal.Feed("\x1b[H\x1b[2J");
        break;
      default: presenter.Present(console, sink); Check(console, terminal, showing);
    }
  }
  presenter.Present(console, sink);
  Check(console, terminal, showing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<con::OutputCapabilities> repertoires = Repertoires();
  for (const con::OutputCapabilities& repertoire : repertoires)
    for (bool dark : {true, false}) Play(data, size, repertoire, dark);
  return 0;
}
