// The description reader and the % expander against ncurses, on every
// terminal description the replay test uses: the same flags, colours and
// strings by name, and the same bytes for the same parameters.
#include "console/terminal/terminfo/terminfo_entry.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

#include "console/terminal/terminfo/terminfo_parameters.h"
#include "tests/console/terminal/terminfo/declared_sequences.h"

namespace con {
namespace {

// Names only: a description that isn't installed is skipped by the comparison below, so how many
// are checked depends on the machine.
const char* const Terminals[] = {"xterm-256color", "xterm",   "linux",       "screen",      "tmux-256color",
                                 "vt100",          "vt220",   "ansi",        "Eterm",       "wsvt25",
                                 "iTerm2.app",     "nsterm",  "cygwin",      "interix",     "cons25",
                                 "mach-color",     "jfbterm", "kon",         "sun",         "bterm",
                                 "rxvt-unicode",   "putty",   "xterm-kitty", "ms-terminal", "st-256color"};

// The capabilities by their terminfo names, written out apart from the
// reader's numbering.
const struct {
  const char* name;
  Capability capability;
  // Only zero or not matters here: zero compares ncurses's string as written, while 1 and 2 both
  // go through tiparm with the same two values.
  int parameters;
} Strings[] = {
    {"cr", Capability::CarriageReturn, 0},
    {"csr", Capability::ChangeScrollRegion, 2},
    {"clear", Capability::ClearScreen, 0},
    {"el", Capability::ClrEol, 0},
    {"ed", Capability::ClrEos, 0},
    {"hpa", Capability::ColumnAddress, 1},
    {"cup", Capability::CursorAddress, 2},
    {"cud1", Capability::CursorDown, 0},
    {"home", Capability::CursorHome, 0},
    {"cub1", Capability::CursorLeft, 0},
    {"cuf1", Capability::CursorRight, 0},
    {"cuu1", Capability::CursorUp, 0},
    {"dl1", Capability::DeleteLine, 0},
    {"bold", Capability::EnterBoldMode, 0},
    {"ech", Capability::EraseChars, 1},
    {"sgr0", Capability::ExitAttributeMode, 0},
    {"ich1", Capability::InsertCharacter, 0},
    {"il1", Capability::InsertLine, 0},
    {"dl", Capability::ParmDeleteLine, 1},
    {"cud", Capability::ParmDownCursor, 1},
    {"ich", Capability::ParmInsertCharacter, 1},
    {"indn", Capability::ParmIndex, 1},
    {"il", Capability::ParmInsertLine, 1},
    {"cub", Capability::ParmLeftCursor, 1},
    {"cuf", Capability::ParmRightCursor, 1},
    {"rin", Capability::ParmRindex, 1},
    {"cuu", Capability::ParmUpCursor, 1},
    {"vpa", Capability::RowAddress, 1},
    {"ind", Capability::ScrollForward, 0},
    {"ri", Capability::ScrollReverse, 0},
    {"el1", Capability::ClrBol, 0},
    {"op", Capability::OrigPair, 0},
    {"setf", Capability::SetForeground, 1},
    {"setb", Capability::SetBackground, 1},
    {"setaf", Capability::SetAForeground, 1},
    {"setab", Capability::SetABackground, 1},
};

const struct {
  const char* name;
  Flag flag;
} Flags[] = {{"am", Flag::AutoRightMargin},
             {"xenl", Flag::EatNewlineGlitch},
             {"msgr", Flag::MoveStandoutMode},
             {"bce", Flag::BackColorErase}};

// setupterm makes one terminal current, and the tiget calls after it answer for that terminal, so
// each pass sets up, compares and frees before the next name.
TEST(TerminfoEntry, ReadsAndExpandsWhatNcursesDoes) {
  for (const char* terminal : Terminals) {
    SCOPED_TRACE(terminal);
    int error = 0;
    // The error pointer makes ncurses return a failure for a missing entry; with a null one it
    // would print a message and exit the test program.
    if (setupterm(terminal, -1, &error) != OK) continue;  // not installed here
    TerminfoEntry entry = TerminfoEntry::Load(terminal);
    ASSERT_TRUE(entry.Valid());
    // tigetnum gives -1 for an absent number, so the reader has to use -1 for absence too.
    EXPECT_EQ(entry.Get(Number::MaxColors), tigetnum("colors"));
    // tigetflag can also answer 0 or -1; comparing with 1 turns both into false.
    for (const auto& f : Flags) EXPECT_EQ(entry.Has(f.flag), tigetflag(f.name) == 1) << f.name;
    for (const auto& s : Strings) {
      SCOPED_TRACE(s.name);
      char* theirs = tigetstr(s.name);
      // ncurses returns null for an absent or cancelled string and -1 for a name that is no string
      // capability; neither may be dereferenced.
      if (theirs == nullptr || theirs == reinterpret_cast<char*>(-1)) {
        EXPECT_EQ(entry.String(s.capability), "");
        continue;
      }
      // The raw strings are compared first, padding and % operations included, so a reading error
      // shows apart from an expansion error.
      EXPECT_EQ(entry.String(s.capability), theirs);
      // The values fall on both sides of 8 and 16, where colour strings such as xterm's setaf
      // change form, and of 10 and 100, where the digit count grows.
      for (int a : {0, 1, 7, 9, 10, 15, 99, 100, 254}) {
        // The second parameter differs from the first for every value listed (7 gives 6, 100 gives
        // 53), so swapped parameters would show.
        std::string ours = Expanded(entry.String(s.capability), {a, a / 2 + 3});
        EXPECT_EQ(ours, WithoutPadding(s.parameters == 0 ? theirs : tiparm(theirs, a, a / 2 + 3))) << a;
      }
    }
    // The strings tigetstr returned belong to this terminal, so it is freed only after the last
    // comparison.
    del_curterm(cur_term);
  }
}

// A string the entry cancels ("Cr@" in ms-terminal) is absent, as ncurses
// has it, not present and empty; the strings it keeps are there.
TEST(TerminfoEntry, ACancelledExtendedStringIsAbsent) {
  TerminfoEntry entry = TerminfoEntry::Load("ms-terminal");
  ASSERT_TRUE(entry.Valid());
  ASSERT_EQ(setupterm("ms-terminal", 1, nullptr), 0);
  bool kept = false;
  for (const TerminfoEntry::Extended& extended : entry.ExtendedStrings()) {
    EXPECT_NE(extended.Name, "Cr");
    const char* theirs = tigetstr(extended.Name.c_str());
    EXPECT_TRUE(theirs != nullptr && theirs != reinterpret_cast<char*>(-1)) << extended.Name << " is not in ncurses";
    kept = kept || extended.Name == "Ss";
  }
  // An empty list would pass every check in the loop; finding Ss proves that extended strings were
  // read at all.
  EXPECT_TRUE(kept) << "the strings it keeps are read";
}

TEST(TerminfoEntry, BytesThatAreNoEntryAreNone) {
  EXPECT_FALSE(TerminfoEntry::Parse("").Valid());
  EXPECT_FALSE(TerminfoEntry::Parse("not a compiled entry").Valid());
  EXPECT_FALSE(TerminfoEntry::Load("no such terminal").Valid());
  // A legacy header whose string table runs past the end.
  std::string header = {'\x1a', '\x01', 2, 0, 0, 0, 0, 0, 1, 0, 100, 0, 'x', 0};
  // The header promises one string offset and a 100-byte table, but the bytes end after the
  // two-byte name.
  EXPECT_FALSE(TerminfoEntry::Parse(header).Valid());
  header[10] = 0;  // an empty table: valid, nothing in it
  // The one string's offset, 0xFFFF, is -1 as a signed 16-bit number, which marks an absent
  // string.
  header += std::string("\xff\xff", 2);
  TerminfoEntry empty = TerminfoEntry::Parse(header);
  EXPECT_TRUE(empty.Valid());
  EXPECT_EQ(empty.String(0), "");
  EXPECT_EQ(empty.Get(Number::MaxColors), -1);
  EXPECT_FALSE(empty.Has(Flag::AutoRightMargin));
}

}  // namespace
}  // namespace con
