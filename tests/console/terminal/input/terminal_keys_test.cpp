// Terminal descriptions as installed on this machine (Debian's ncurses-base
// and ncurses-term): the keys each lists are read from the compiled entry,
// and every one of them, typed into the decoder, comes out as its key.
#include "console/terminal/input/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/input/key_decoder.h"

namespace con {
namespace {

const char* const Terminals[] = {"xterm", "xterm-256color", "rxvt-unicode", "linux",     "screen",
                                 "tmux",  "cons25",         "putty",        "alacritty", "konsole",
                                 "vte",   "ms-terminal",    "st-256color",  "Eterm"};

std::string BytesOf(const TerminalKeys& keys, const std::string& capability) {
  for (const auto& entry : keys.Entries())
    if (entry.Capability == capability) return entry.Bytes;
  return "";
}

TEST(TerminalKeys, EntriesAreReadAsTheirTerminalsSendThem) {
  struct Case {
    const char* terminal;
    const char* capability;
    std::string bytes;
  } cases[] = {
      {"xterm", "kcuu1", "\x1bOA"},   {"xterm", "kf1", "\x1bOP"},          {"xterm", "kf5", "\x1b[15~"},
      {"xterm", "kdch1", "\x1b[3~"},  {"xterm", "kent", "\x1bOM"},         {"xterm", "kcbt", "\x1b[Z"},
      {"xterm", "kUP5", "\x1b[1;5A"}, {"xterm", "kf13", "\x1b[1;2P"},      {"linux", "kf1", "\x1b[[A"},
      {"cons25", "kf4", "\x1b[P"},    {"rxvt-unicode", "kf1", "\x1b[11~"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.terminal) + " " + c.capability);
    EXPECT_EQ(BytesOf(TerminalKeys::Load(c.terminal), c.capability), c.bytes);
  }
  EXPECT_TRUE(TerminalKeys::Load("no such terminal").Entries().empty());
  EXPECT_TRUE(TerminalKeys::Parse("not a compiled entry").Entries().empty());
}

// The key each capability names, written out apart from the reader's own
// lookup: the console's virtual key, scan code, character and flags.
struct Expected {
  uint16_t vk, scan;
  uint8_t character;
  uint32_t state;
};
constexpr uint32_t Shift = SHIFT_PRESSED, Alt = LEFT_ALT_PRESSED, Ctrl = LEFT_CTRL_PRESSED, Enh = ENHANCED_KEY;

const struct {
  const char* capability;
  Expected key;
} StandardKeys[] = {
    {"kcuu1", {38, 72, 0, Enh}},
    {"kcud1", {40, 80, 0, Enh}},
    {"kcub1", {37, 75, 0, Enh}},
    {"kcuf1", {39, 77, 0, Enh}},
    {"khome", {36, 71, 0, Enh}},
    {"kend", {35, 79, 0, Enh}},
    {"kich1", {45, 82, 0, Enh}},
    {"kdch1", {46, 83, 0, Enh}},
    {"kpp", {33, 73, 0, Enh}},
    {"knp", {34, 81, 0, Enh}},
    {"kbs", {8, 14, 8, 0}},
    {"kcbt", {9, 15, 9, Shift}},
    {"kent", {13, 28, 13, Enh}},
    {"kbeg", {12, 76, 0, 0}},
    {"kb2", {12, 76, 0, 0}},
    {"kp5", {12, 76, 0, 0}},
    {"ka1", {36, 71, 0, 0}},
    {"ka3", {33, 73, 0, 0}},
    {"kc1", {35, 79, 0, 0}},
    {"kc3", {34, 81, 0, 0}},
    {"kind", {40, 80, 0, Shift | Enh}},
    {"kri", {38, 72, 0, Shift | Enh}},
    {"kpADD", {107, 78, '+', 0}},
    {"kpSUB", {109, 74, '-', 0}},
    {"kpMUL", {106, 55, '*', 0}},
    {"kpDIV", {111, 53, '/', Enh}},
    {"kpDOT", {110, 83, '.', 0}},
    {"kpZRO", {96, 82, '0', NUMLOCK_ON}},
};
// The extended names of the grey keys: "kUP", "kLFT", ... (Shift), then
// with xterm's modifier number 3..7 ("kUP5" is Ctrl+Up).
const struct {
  const char* name;
  uint16_t vk, scan;
} GreyKeys[] = {{"UP", 38, 72},  {"DN", 40, 80}, {"LFT", 37, 75}, {"RIT", 39, 77}, {"HOM", 36, 71},
                {"END", 35, 79}, {"IC", 45, 82}, {"DC", 46, 83},  {"PRV", 33, 73}, {"NXT", 34, 81}};
constexpr uint32_t ModifierNumbers[] = {0, 0, Shift, Alt, Shift | Alt, Ctrl, Shift | Ctrl, Alt | Ctrl};
// F1..F12; kf13.. repeat them with Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
constexpr uint16_t FunctionScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};
constexpr uint32_t FunctionGroups[] = {0, Shift, Ctrl, Ctrl | Shift, Alt, Alt | Shift};

bool ExpectedKey(const std::string& capability, Expected& key) {
  for (auto& standard : StandardKeys)
    if (capability == standard.capability) return key = standard.key, true;
  if (capability.size() > 2 && capability.compare(0, 2, "kf") == 0) {
    int n = std::stoi(capability.substr(2));
    key = {static_cast<uint16_t>(112 + (n - 1) % 12), FunctionScans[(n - 1) % 12], 0, FunctionGroups[(n - 1) / 12]};
    return true;
  }
  for (auto& grey : GreyKeys) {
    std::string name = std::string("k") + grey.name;
    if (capability.compare(0, name.size(), name) != 0) continue;
    std::string rest = capability.substr(name.size());
    int number = rest.empty() ? 2 : rest.size() == 1 && rest[0] >= '3' && rest[0] <= '7' ? rest[0] - '0' : 0;
    if (number == 0) continue;
    key = {grey.vk, grey.scan, 0, ModifierNumbers[number] | Enh};
    return true;
  }
  return false;
}

// A terminal's own meaning wins, and whatever the built-in reading makes of
// the same bytes, every listed key arrives as the key its name says.
TEST(TerminalKeys, EveryKeyOfEveryTerminalArrivesAsItself) {
  int terminals = 0;
  for (const char* name : Terminals) {
    TerminalKeys keys = TerminalKeys::Load(name);
    if (keys.Entries().empty()) continue;
    ++terminals;
    for (const auto& entry : keys.Entries()) {
      SCOPED_TRACE(std::string(name) + " " + entry.Capability);
      // Where several capabilities send the same bytes, the first listed names the key.
      std::string first;
      for (const auto& other : keys.Entries())
        if (other.Bytes == entry.Bytes) {
          first = other.Capability;
          break;
        }
      Expected expected;
      ASSERT_TRUE(ExpectedKey(first, expected)) << "no expectation written for " << first;
      KeyDecoder decoder;
      decoder.UseTerminalKeys(&keys);
      std::vector<InputRecord> records;
      for (unsigned char b : entry.Bytes) decoder.Add(b, 0, records);
      decoder.Advance(1000, records);
      ASSERT_EQ(records.size(), 1u);
      const KeyEventRecord& key = records[0].KeyEvent;
      EXPECT_TRUE(key.bKeyDown);
      EXPECT_EQ(key.wVirtualKeyCode, expected.vk);
      EXPECT_EQ(key.wVirtualScanCode, expected.scan);
      EXPECT_EQ(key.uChar, expected.character);
      EXPECT_EQ(key.dwControlKeyState, expected.state);
    }
  }
  EXPECT_GE(terminals, 6) << "the terminal descriptions are missing: install ncurses-base and ncurses-term";
}

}  // namespace
}  // namespace con
