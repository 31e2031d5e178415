// Terminal descriptions as installed on this machine (Debian's ncurses-base
// and ncurses-term): the keys each lists are read from the compiled entry,
// and every one of them, typed into the decoder, comes out as its key.
#include "console/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"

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

// A terminal's own meaning wins, and whatever the built-in reading makes of
// the same bytes, every listed key arrives as the key its name says.
TEST(TerminalKeys, EveryKeyOfEveryTerminalArrivesAsItself) {
  int terminals = 0;
  for (const char* name : Terminals) {
    TerminalKeys keys = TerminalKeys::Load(name);
    if (keys.Entries().empty()) continue;
    ++terminals;
    int built_in = 0;
    for (const auto& entry : keys.Entries()) {
      SCOPED_TRACE(std::string(name) + " " + entry.Capability);
      KeyDecoder decoder, without;
      decoder.UseTerminalKeys(&keys);
      std::vector<InputRecord> records, plain;
      for (unsigned char b : entry.Bytes) {
        decoder.Add(b, 0, records);
        without.Add(b, 0, plain);
      }
      decoder.Advance(1000, records);
      without.Advance(1000, plain);
      // Where several capabilities send the same bytes, the first listed names the key.
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].KeyEvent, *keys.Find(entry.Bytes));
      built_in += plain.size() == 1 && plain[0].KeyEvent == entry.Key;
    }
    RecordProperty(std::string(name) + "_built_in",
                   std::to_string(built_in) + "/" + std::to_string(keys.Entries().size()));
  }
  EXPECT_GE(terminals, 6) << "the terminal descriptions are missing: install ncurses-base and ncurses-term";
}

}  // namespace
}  // namespace con
