// The presenter on real terminal descriptions, each replayed through a
// terminal that is exactly its description (terminfo_screen.h); and that
// terminal itself, which must refuse what its description leaves undefined.
#include <gtest/gtest.h>

#include <string>

#include "console/crt.h"
#include "console/memory_console.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
#include "tests/console/terminal/output/terminfo_screen.h"

namespace con {
namespace {

constexpr int Width = 20, Height = 6;

struct OnDescription {
  explicit OnDescription(const char* terminal, bool dark = true)
      : presenter(Width, Height, 0x07, OutputCapabilities::FromEntry(TerminfoEntry::Load(terminal))) {
    EXPECT_EQ(screen.Load(terminal, Width, Height), "") << terminal;
    presenter.SetDarkBackground(dark);
    CrtStartUp(console);
  }
  // What went wrong on the terminal; empty when nothing.
  std::string Present() {
    sent.clear();
    ByteSink sink;
    sink.SetObserver([](void* into, std::string_view bytes) { static_cast<std::string*>(into)->append(bytes); }, &sent);
    presenter.Present(console, sink);
    return screen.Feed(sent);
  }
  std::string Row(int y) { return screen.Row(y); }

  MemoryConsole console{Width, Height, 0x07};
  TerminfoScreen screen;
  Presenter presenter;
  std::string sent;
};

void DrawField(int first_row) {
  ClrScr();
  for (int y = 0; y < 5; ++y) {
    GotoXY(1, static_cast<uint8_t>(first_row + y));
    Write("row ", y, " of field");
  }
}

// hp2621 keeps rows scrolled off below the screen (db) and brings them
// back when the screen scrolls up: the rows a scroll uncovers at the
// bottom are not blank there, and are erased.
TEST(PresenterOnDescriptions, RowsATerminalKeepsBelowAreNotTakenForBlank) {
  OnDescription hp("hp2621");
  DrawField(2);
  ASSERT_EQ(hp.Present(), "");
  DrawField(1);  // the field moves up a row
  ASSERT_EQ(hp.Present(), "");
  EXPECT_LT(hp.sent.size(), 30u) << "scrolled, not drawn again: " << testing::PrintToString(hp.sent);
  EXPECT_EQ(hp.Row(0), "row 0 of field      ");
  EXPECT_EQ(hp.Row(5), std::string(Width, ' ')) << "brought back from below";
}

// 386at may not move the cursor with bold on (no msgr), and at start
// nothing says bold is off: the pen is reset before the first move.
TEST(PresenterOnDescriptions, APenNotKnownIsResetBeforeTheFirstMove) {
  OnDescription at("386at", false);
  DrawField(1);
  EXPECT_EQ(at.Present(), "");
  EXPECT_EQ(at.sent.rfind("\x1b[0;10m", 0), 0u) << testing::PrintToString(at.sent);
}

// ndr9500's sgr0 is "\EG0\E%%\E(": a string without parameters goes out
// as written, both percent signs with it.
TEST(PresenterOnDescriptions, AStringWithoutParametersGoesOutAsWritten) {
  OnDescription ndr("ndr9500");
  DrawField(1);
  EXPECT_EQ(ndr.Present(), "");
  EXPECT_NE(ndr.sent.find("\x1bG0\x1b%%\x1b("), std::string::npos) << testing::PrintToString(ndr.sent);
}

// The model refuses bytes its description does not declare and steps the
// description leaves undefined.
TEST(TerminfoScreenModel, RefusesWhatTheDescriptionLeavesUndefined) {
  const struct {
    const char* terminal;
    std::string bytes;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {"vt100",
       "\x1b[1;1H\x1b[m\x0f"
       "ab",
       ""},
      {"vt100", "ab", "cursor's place is not known"},
      {"vt100", std::string("\x1b[1;1H\x1b[0m") + "\x1b[5;7H\x1b[?25l", "no declared string"},
      {"vt100", "\x1b[1;1H\b", "moves off the screen"},
      {"vt100", "\x1b[2;5r\x1b[A", "not known"},                             // csr leaves the cursor's place undefined
      {"scoansi", "\x1b[0;10m\x1b[3;1H\x1b[S", "not at the region's edge"},  // ind in the middle
      {"addrinfo", std::string("\x1f\x00\x00", 3), "no declared string"},    // a NUL for 0
      {"addrinfo", "\x1f\x80\x80", ""},
      {"scoansi", "\x1b[0;10m\x1b[1m\x1b[1;1H", "moves with bold on"},
      {"nsterm-7", "\x1b[0m\x1b[1;1H\x1b[1m\x1b[31mx", "ncv forbids"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.terminal) + " " + testing::PrintToString(c.bytes));
    TerminfoScreen screen;
    ASSERT_EQ(screen.Load(c.terminal, 80, 24), "");
    std::string refusal = screen.Feed(c.bytes);
    if (*c.refusal == 0)
      EXPECT_EQ(refusal, "");
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace con
