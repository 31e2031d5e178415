/*
 * Expands a terminal's description, through ncurses, into the set of byte strings it can produce
 * for one window size, then checks captured output against that set. Load fills the set and
 * records its longest string, and Undeclared relies on both, so Load has to come first. Matching
 * is by bytes alone: a declared move passes wherever the cursor is.
 */
#include "tests/console/terminal/terminfo/declared_sequences.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdio>
#include <regex>

// Padding marks a delay and is not itself sent, so "\x1b[J$<50>" has to be stored as "\x1b[J" to
// match real output.
std::string WithoutPadding(const char* string) {
  static const std::regex padding(R"(\$<[0-9.]+[*/]*>)");
  return std::regex_replace(string, padding, "");
}

namespace {

// tigetstr returns null for an absent string and -1 for a name that is no string capability; both
// become null here, so callers need one test.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace

bool DeclaredSequences::Load(const char* terminal, int width, int height) {
  int error = 0;
  // With a place to put the error, setupterm returns a failure instead of printing a message and
  // exiting.
  if (setupterm(terminal, -1, &error) != OK) return false;
  auto add = [this](const char* expanded) {
    if (expanded == nullptr) return;
    // Copied at once, because the next tiparm call may reuse its buffer.
    std::string bytes = WithoutPadding(expanded);
    if (bytes.empty()) return;
    Longest = std::max(Longest, bytes.size());
    Strings.insert(std::move(bytes));
  };
  for (const char* name : {"home", "cr", "cub1", "cuf1", "cuu1", "cud1", "ind", "ri", "il1", "dl1", "el", "el1", "ed",
                           "clear", "op", "sgr0", "bold", "ich1"})
    add(Capability(name));
  int most = std::max(width, height);
  for (const char* name : {"cub", "cuf", "cuu", "cud", "indn", "rin", "il", "dl", "ech"})
    if (const char* program = Capability(name))
      for (int n = 1; n <= most; ++n) add(tiparm(program, n));
  if (const char* program = Capability("ich")) add(tiparm(program, 1));
  // Deleting characters, where no delete mode is asked for.
  if (const char* mode = Capability("smdc"); mode == nullptr || *mode == 0) {
    add(Capability("dch1"));
    if (const char* program = Capability("dch"))
      for (int n = 1; n <= width; ++n) add(tiparm(program, n));
  }
  if (const char* program = Capability("hpa"))
    for (int x = 0; x < width; ++x) add(tiparm(program, x));
  if (const char* program = Capability("vpa"))
    for (int y = 0; y < height; ++y) add(tiparm(program, y));
  // cup takes the row before the column, both from 0; the program itself adds any offset.
  if (const char* program = Capability("cup"))
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) add(tiparm(program, y, x));
  if (const char* program = Capability("csr"))
    for (int top = 0; top < height; ++top)
      for (int bottom = top; bottom < height; ++bottom) add(tiparm(program, top, bottom));
  Colours = std::max(0, tigetnum("colors"));
  for (const char* name : {"setaf", "setab"})
    if (const char* program = Capability(name))
      for (int colour = 0; colour < std::min(Colours, 16); ++colour) add(tiparm(program, colour));
  // Compared with 1 because tigetflag gives -1, which is also true, for a name that is no flag.
  CornerUnpaintable = tigetflag("am") == 1 && tigetflag("xenl") != 1 && tigetflag("bce") != 1 &&
                      Capability("ich1") == nullptr && Capability("ich") == nullptr;
  del_curterm(cur_term);
  return true;
}

std::string DeclaredSequences::Undeclared(std::string_view bytes) const {
  size_t at = 0;
  while (at < bytes.size()) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x20 && byte != 0x7F) {
      ++at;  // a glyph's byte
      continue;
    }
    // The longest match wins, otherwise a declared string that begins another would match first
    // and leave the other's tail to be read as glyphs.
    size_t length = std::min(Longest, bytes.size() - at);
    for (; length > 0; --length)
      if (Strings.count(std::string(bytes.substr(at, length))) != 0) break;
    if (length == 0) {
      std::string shown;
      for (char c : bytes.substr(at, 16)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02x", static_cast<unsigned char>(c));
        shown += escaped;
      }
      return "byte " + std::to_string(at) + ": " + shown;
    }
    at += length;
  }
  return "";
}
