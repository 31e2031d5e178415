/*
 * Emulates a terminal from its terminfo entry, so that bytes sent to it can be checked and the
 * screen they leave can be read. Loading expands the entry's strings, with each parameter value
 * that fits the screen, into a table from exact bytes to a meaning. Feeding looks up the longest
 * string at each position, applies its meaning to the cells, cursor, pen and scroll region, and
 * takes what matches nothing as a glyph to write. What terminfo leaves undefined is held as not
 * known, and using it is an error. Errors are returned as text, an empty string meaning success,
 * and state carries over from one feed to the next until a restart.
 */
#include "tests/console/terminal/output/terminfo_screen.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdio>

#include "tests/console/terminal/terminfo/declared_sequences.h"
#include "tests/support/utf8.h"

// The order matters: Apply takes everything up to and including UpOrScroll for a cursor movement,
// which a terminal without msgr may not be sent in bold. A new movement belongs before that point,
// anything else after it.
enum class TerminfoScreen::Step : uint8_t {
  MoveTo,        // cup, home: row First, column Second
  Column,        // hpa
  Row,           // vpa
  MoveBy,        // cub1 cuf1 cuu1 cud1 cub cuf cuu cud: by First columns, Second rows
  Return,        // cr
  DownOrScroll,  // one string for cud1 and ind: a scroll at the region's bottom
  UpOrScroll,    // one string for cuu1 and ri: a scroll at the region's top
  Region,        // csr: rows First to Second
  Scroll,        // ind indn (First > 0), ri rin (First < 0)
  InsertLines,   // il1 il
  DeleteLines,   // dl1 dl
  EraseCharacters,
  EraseToLineEnd,
  EraseToLineStart,
  EraseBelow,
  Clear,
  InsertCharacters,  // ich1 ich
  DeleteCharacters,  // dch1 dch, where no delete mode is asked for
  Foreground,
  Background,
  DefaultColours,  // op
  Plain,           // sgr0; also a string that is both sgr0 and op
  Bold,
};

namespace {

// tigetstr answers null for a string the entry lacks and -1 for a name that is no string
// capability; both become null here. The pointer belongs to the loaded entry, so it must be used
// or copied before del_curterm.
const char* StringOf(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Makes bytes readable in a message: printable ASCII stays, any other byte becomes a two-digit hex
// escape, so an escape character shows as \x1b.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    char escaped[8];
    auto byte = static_cast<unsigned char>(c);
    std::snprintf(escaped, sizeof escaped, byte >= 0x20 && byte < 0x7F ? "%c" : "\\x%02x", byte);
    shown += escaped;
  }
  return shown;
}

bool Blank(char32_t glyph) { return glyph == ' '; }

}  // namespace

// Enters one expanded string in the table. A string already there with another meaning is accepted
// only where one rule can serve both, and the entry is then rewritten to that rule; otherwise the
// conflict is returned as text. Empty strings are skipped, since they could never be matched.
std::string TerminfoScreen::Declare(const char* capability, std::string bytes, Meaning meaning) {
  bytes = WithoutPadding(bytes.c_str());
  if (bytes.empty()) return "";
  auto byte = static_cast<unsigned char>(bytes[0]);
  // A string of one printable byte cannot be told from a glyph: the glyph
  // it is taken for.
  if (bytes.size() == 1 && byte >= 0x20 && byte < 0x7F) return "";
  auto found = strings_.find(bytes);
  if (found == strings_.end()) {
    // Feed uses starts_ to pass over bytes that begin no string, and longest_ to bound its search,
    // so both must be kept up with every insertion. The key is made from the stored copy because
    // bytes has been moved from by then.
    starts_[byte] = true;
    storage_.push_back(std::move(bytes));
    strings_.emplace(storage_.back(), std::make_pair(meaning, capability));
    longest_ = std::max(longest_, storage_.back().size());
    return "";
  }
  // A reference into the table: the assignments below change the meaning in place, while the
  // capability name stays that of the first declaration.
  Meaning& had = found->second.first;
  if (had == meaning) return "";
  auto is = [](const Meaning& m, Step step, int first, int second) {
    return m.Does == step && m.First == first && m.Second == second;
  };
  auto either = [&](Step a, int a1, int a2, Step b, int b1, int b2) {
    return (is(had, a, a1, a2) && is(meaning, b, b1, b2)) || (is(had, b, b1, b2) && is(meaning, a, a1, a2));
  };
  // A line feed that is both cud1 and ind is the one at the bottom and the
  // other above it; likewise a reverse index; sgr0 that is op ends both.
  if (either(Step::MoveBy, 0, 1, Step::Scroll, 1, 0)) return had = {Step::DownOrScroll}, "";
  if (either(Step::MoveBy, 0, -1, Step::Scroll, -1, 0)) return had = {Step::UpOrScroll}, "";
  if (either(Step::Plain, 0, 0, Step::DefaultColours, 0, 0)) return had = {Step::Plain}, "";
  // A reverse scroll that inserts lines does so at the region's top too.
  int n = had.Does == Step::InsertLines ? had.First : meaning.First;
  if (n > 0 && either(Step::Scroll, -n, 0, Step::InsertLines, n, 0)) return had = {Step::InsertLines, n}, "";
  // Once merged, the same bytes may come again from a counted form: cud or indn with a count of 1
  // after cud1 and ind. Either half of the merged meaning is still no conflict.
  if ((had.Does == Step::DownOrScroll && (is(meaning, Step::MoveBy, 0, 1) || is(meaning, Step::Scroll, 1, 0))) ||
      (had.Does == Step::UpOrScroll && (is(meaning, Step::MoveBy, 0, -1) || is(meaning, Step::Scroll, -1, 0))))
    return "";
  char why[160];
  std::snprintf(why, sizeof why, "one string for %s and %s: %s as (%d,%d) and as (%d,%d)", found->second.second,
                capability, Shown(found->first).c_str(), had.First, had.Second, meaning.First, meaning.Second);
  return why;
}

// Reads the entry and builds the table for this screen size. Returns why the terminal cannot be
// emulated, or an empty string. With a place given for the error, setupterm returns a failure
// instead of ending the program.
std::string TerminfoScreen::Load(const char* terminal, int width, int height) {
  int error = 0;
  if (setupterm(terminal, -1, &error) != OK) {
    // ncurses may have read the entry before refusing it: it is freed.
    if (cur_term != nullptr) del_curterm(cur_term);
    return error == 1 ? "a hard-copy terminal" : "not one ncurses drives (generic, or not installed)";
  }
  *this = TerminfoScreen();
  width_ = width, height_ = height;
  // Sizes the cells and region now; the pen is settled by the second Restart below, once the
  // entry's colours and sgr0 are known.
  Restart();
  std::string why;
  if (StringOf("cup") == nullptr) why = "no cursor addressing";
  // The first problem is the one kept: after it nothing more is declared, but the function runs on
  // so that the entry is still freed at the end.
  auto declare = [&](const char* name, const char* bytes, Meaning meaning) {
    if (bytes != nullptr && why.empty()) why = Declare(name, bytes, meaning);
  };
  auto plain = [&](const char* name, Meaning meaning) { declare(name, StringOf(name), meaning); };
  // Expands a one-parameter string for every count in the range, so Feed never has to parse a
  // number: on 30 rows, xterm's cuu becomes thirty strings, \x1b[1A to \x1b[30A. A count outside
  // the range is therefore no declared string. An empty range, such as 0 to -1 for setaf without
  // colours, declares nothing.
  auto counted = [&](const char* name, int from, int to, auto meaning) {
    if (const char* program = StringOf(name))
      for (int n = from; n <= to; ++n) declare(name, tiparm(program, n), meaning(n));
  };
  plain("home", {Step::MoveTo, 0, 0});
  plain("cr", {Step::Return});
  plain("cub1", {Step::MoveBy, -1, 0});
  plain("cuf1", {Step::MoveBy, 1, 0});
  plain("cuu1", {Step::MoveBy, 0, -1});
  plain("cud1", {Step::MoveBy, 0, 1});
  plain("ind", {Step::Scroll, 1});
  plain("ri", {Step::Scroll, -1});
  plain("il1", {Step::InsertLines, 1});
  plain("dl1", {Step::DeleteLines, 1});
  plain("el", {Step::EraseToLineEnd});
  plain("el1", {Step::EraseToLineStart});
  plain("ed", {Step::EraseBelow});
  plain("clear", {Step::Clear});
  plain("ich1", {Step::InsertCharacters, 1});
  plain("sgr0", {Step::Plain});
  plain("op", {Step::DefaultColours});
  plain("bold", {Step::Bold});
  int most = std::max(width, height);
  counted("cub", 1, width, [](int n) { return Meaning{Step::MoveBy, -n, 0}; });
  counted("cuf", 1, width, [](int n) { return Meaning{Step::MoveBy, n, 0}; });
  counted("cuu", 1, height, [](int n) { return Meaning{Step::MoveBy, 0, -n}; });
  counted("cud", 1, height, [](int n) { return Meaning{Step::MoveBy, 0, n}; });
  counted("indn", 1, height, [](int n) { return Meaning{Step::Scroll, n}; });
  counted("rin", 1, height, [](int n) { return Meaning{Step::Scroll, -n}; });
  counted("il", 1, height, [](int n) { return Meaning{Step::InsertLines, n}; });
  counted("dl", 1, height, [](int n) { return Meaning{Step::DeleteLines, n}; });
  counted("ech", 1, most, [](int n) { return Meaning{Step::EraseCharacters, n}; });
  counted("ich", 1, width, [](int n) { return Meaning{Step::InsertCharacters, n}; });
  // Where the entry has a delete mode to enter first, dch1 and dch alone are not a complete
  // deletion, so they are left undeclared.
  if (const char* mode = StringOf("smdc"); mode == nullptr || *mode == 0) {
    plain("dch1", {Step::DeleteCharacters, 1});
    counted("dch", 1, width, [](int n) { return Meaning{Step::DeleteCharacters, n}; });
  }
  counted("hpa", 0, width - 1, [](int x) { return Meaning{Step::Column, x}; });
  counted("vpa", 0, height - 1, [](int y) { return Meaning{Step::Row, y}; });
  // One string for each cell, row before column as cup takes them: 2400 on an 80 by 30 screen.
  if (const char* program = StringOf("cup"))
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) declare("cup", tiparm(program, y, x), {Step::MoveTo, y, x});
  // One string for each region with its top no lower than its bottom, 465 of them on 30 rows. A
  // region of a single row counts too.
  if (const char* program = StringOf("csr"))
    for (int top = 0; top < height; ++top)
      for (int bottom = top; bottom < height; ++bottom)
        declare("csr", tiparm(program, top, bottom), {Step::Region, top, bottom});
  // tigetnum answers a negative number where the capability is absent, which is taken as no
  // colours.
  int colours = std::max(0, tigetnum("colors"));
  // Colours count only where both can be set and something, op or sgr0, can take them back.
  bool colour_ok = StringOf("setaf") != nullptr && StringOf("setab") != nullptr &&
                   (StringOf("op") != nullptr || StringOf("sgr0") != nullptr);
  // With fewer than 8 colours, or no way back from them, this is 0. The setaf and setab strings
  // are still declared below, and Apply then refuses each of them as a colour the entry does not
  // have.
  colours_ = colour_ok && colours >= 8 ? colours : 0;
  counted("setaf", 0, std::min(colours, 256) - 1, [](int c) { return Meaning{Step::Foreground, c}; });
  counted("setab", 0, std::min(colours, 256) - 1, [](int c) { return Meaning{Step::Background, c}; });
  // An absent ncv becomes 0, which forbids nothing.
  no_colour_video_ = std::max(0, tigetnum("ncv"));
  // tigetflag answers -1 for a name that is no flag, so only 1 counts as set.
  auto flag = [](const char* name) { return tigetflag(name) == 1; };
  auto_wrap_ = flag("am"), wrap_late_ = flag("xenl"), erase_in_background_ = flag("bce");
  move_in_bold_ = flag("msgr"), overstrike_ = flag("os");
  retained_above_ = flag("da"), retained_below_ = flag("db");
  has_insert_character_ = StringOf("ich1") != nullptr || StringOf("ich") != nullptr;
  has_bold_ = StringOf("bold") != nullptr, has_plain_ = StringOf("sgr0") != nullptr;
  // The table holds copies and the flags are read, so the entry can go; no StringOf may come after
  // this.
  del_curterm(cur_term);
  // Again, because the pen's starting state depends on has_plain_ and colours_, which were not yet
  // read at the first call.
  Restart();
  return why;
}

// Back to a terminal just started, keeping the loaded table. The cursor is not known, so the first
// bytes have to place it with an absolute move or a clear before any glyph.
void TerminfoScreen::Restart() {
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  known_ = pending_ = false;
  // The terminal's pen at start is whatever it was: not known, where the
  // entry can change it.
  pen_ = Pen{};
  // In the pen, 2 is bold not known and -2 a colour not known, while -1 is the default colour.
  // Write refuses glyphs until sgr0, or the colour strings, have settled what matters.
  if (has_plain_) pen_.Bold = 2;
  if (colours_ > 0) pen_.Foreground = pen_.Background = -2;
  top_ = 0, bottom_ = height_ - 1;
}

std::string TerminfoScreen::Row(int y) const {
  std::string row;
  for (int x = 0; x < width_; ++x) AppendUtf8(row, At(x, y).Glyph);
  return row;
}

// Applies the bytes in order and stops at the first error, giving its offset; what came before it
// stays applied. Nothing is held over between calls, so a string or a UTF-8 glyph must not be
// split across two feeds.
std::string TerminfoScreen::Feed(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    std::string wrong;
    size_t length = 0;
    // Longest first, since one declared string can be the beginning of another; a shorter match
    // would leave the rest to be misread as glyphs. When nothing matches, length runs down to 0,
    // which sends the byte to the glyph branch.
    if (starts_[byte])
      for (length = std::min(longest_, bytes.size() - at); length > 0; --length) {
        auto found = strings_.find(bytes.substr(at, length));
        if (found == strings_.end()) continue;
        wrong = Apply(found->second.first);
        if (!wrong.empty()) wrong = std::string(found->second.second) + " " + wrong;
        break;
      }
    if (length == 0) {  // a glyph, in UTF-8
      char32_t glyph = byte;
      length = 1;
      // Two-byte and three-byte sequences are decoded, the lead byte giving its low bits and each
      // later byte six more: E2 96 88 goes from 0x2 to 0x96 to 0x2588. Four-byte glyphs, stray
      // continuation bytes and undeclared control bytes end as errors.
      if (byte >= 0xC2 && byte <= 0xEF) {
        length = byte >= 0xE0 ? 3 : 2;
        glyph = byte & (byte >= 0xE0 ? 0x0F : 0x1F);
        for (size_t i = 1; i < length; ++i) {
          // Past the end of the input a 0 stands in, which fails the continuation test, so a
          // cut-off glyph is an error and not an overrun.
          auto next = at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0;
          if ((next & 0xC0) != 0x80) length = 0;
          if (length == 0) break;
          glyph = (glyph << 6) | (next & 0x3F);
        }
      } else if (byte < 0x20 || byte >= 0x7F) {
        length = 0;
      }
      if (length == 0) return "byte " + std::to_string(at) + ": no declared string: " + Shown(bytes.substr(at, 12));
      wrong = Write(glyph);
    }
    if (!wrong.empty()) return "byte " + std::to_string(at) + ": " + wrong;
    at += length;
  }
  return "";
}

TerminfoScreen::Cell TerminfoScreen::Erased() const {
  // Without bce an erase leaves the default background; with it the
  // current one (not known where the pen is not).
  Cell cell;
  cell.Background = erase_in_background_ ? pen_.Background : -1;
  return cell;
}

// Runs straight through the cell array, so the caller must make sure that x + count stays within
// the row.
void TerminfoScreen::Fill(int x, int y, int count) { std::fill_n(&At(x, y), count, Erased()); }

// Takes column before row, the reverse of a cup meaning. A place on the screen makes the cursor
// known and drops a held-back wrap; one outside it is an error, never clamped, and leaves the
// cursor as it was.
std::string TerminfoScreen::MoveTo(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return "moves off the screen";
  x_ = x, y_ = y, known_ = true, pending_ = false;
  return "";
}

// A relative move needs a known start. A held-back wrap counts as not known, as terminals differ
// in where the cursor then is.
std::string TerminfoScreen::MoveBy(int dx, int dy) {
  if (!known_ || pending_) return "moves from where the cursor is not known";
  return MoveTo(x_ + dx, y_ + dy);
}

// Moves the rows from `from` to the region's bottom: down for a positive shift, up for a negative
// one, erasing the rows uncovered. With from 2, bottom_ 5 and shift 1, rows 2 to 4 go to 3 to 5
// and row 2 is erased; with shift -1, rows 3 to 5 go to 2 to 4 and row 5 is erased.
std::string TerminfoScreen::ShiftLines(int from, int shift) {
  if (!known_ || pending_) return "with the cursor's place not known";
  if (y_ < top_ || y_ > bottom_) return "outside the scroll region";
  int last = bottom_, count = std::abs(shift);
  if (count > last - from + 1) return "more shift than the region has below the cursor";
  auto row = [this](int y) { return cells_.begin() + static_cast<ptrdiff_t>(y) * width_; };
  if (shift > 0) {
    // The ranges overlap, so rows moving down are copied last first; the other way round a row
    // would be overwritten before it was read.
    std::copy_backward(row(from), row(last + 1 - count), row(last + 1));
    for (int y = from; y < from + count; ++y) Fill(0, y, width_);
  } else {
    std::copy(row(from + count), row(last + 1), row(from));
    for (int y = last + 1 - count; y <= last; ++y) Fill(0, y, width_);
  }
  // Rows a terminal retains above or below the screen may come back.
  bool retained = shift > 0 ? retained_above_ && from == 0 : retained_below_ && last == height_ - 1;
  // The uncovered rows, just filled above, are marked as holding glyphs nobody can tell, so a
  // screen that relies on them being blank does not pass.
  if (retained)
    for (int y = shift > 0 ? from : last + 1 - count; y < (shift > 0 ? from + count : last + 1); ++y)
      for (int x = 0; x < width_; ++x) At(x, y).Glyph = Unknown;
  return "";
}

std::string TerminfoScreen::ScrollRegion(int shift) {
  // Only at the region's bottom (forward) or top (reverse): elsewhere
  // terminfo leaves them undefined. The cursor stays.
  if (!known_ || pending_) return "with the cursor's place not known";
  if (y_ != (shift > 0 ? bottom_ : top_)) return "not at the region's edge";
  int saved_y = y_;
  y_ = top_;
  // The sign turns over: scrolling forward by 1 deletes the region's top row and uncovers its
  // bottom one, which is a shift of -1 from the top.
  std::string wrong = ShiftLines(top_, -shift);
  y_ = saved_y;
  return wrong;
}

// Carries out one declared string and returns what is wrong with using it here, or an empty
// string. Feed adds the capability's name and the offset.
std::string TerminfoScreen::Apply(const Meaning& m) {
  bool moves = m.Does <= Step::UpOrScroll;
  if (moves && !move_in_bold_ && pen_.Bold != 0) return "moves with bold on (or not known off), without msgr";
  switch (m.Does) {
    case Step::MoveTo: return MoveTo(m.Second, m.First);
    // hpa sets the column alone and keeps the row, so the cursor must already be known; vpa and cr
    // likewise.
    case Step::Column: return known_ && !pending_ ? MoveTo(m.First, y_) : "from a row not known";
    case Step::Row: return known_ && !pending_ ? MoveTo(x_, m.First) : "from a column not known";
    case Step::MoveBy: return MoveBy(m.First, m.Second);
    case Step::Return: return known_ && !pending_ ? MoveTo(0, y_) : "from a row not known";
    // Only at the region's bottom does the string scroll. A cursor that is not known falls through
    // to MoveBy, which reports it.
    case Step::DownOrScroll: return known_ && !pending_ && y_ == bottom_ ? ScrollRegion(1) : MoveBy(0, 1);
    case Step::UpOrScroll: return known_ && !pending_ && y_ == top_ ? ScrollRegion(-1) : MoveBy(0, -1);
    case Step::Region:
      top_ = m.First, bottom_ = m.Second;
      known_ = false;  // terminfo leaves the cursor's place undefined after it
      return "";
    case Step::Scroll: return ScrollRegion(m.First);
    case Step::InsertLines:
    case Step::DeleteLines: {
      std::string wrong = ShiftLines(y_, m.Does == Step::InsertLines ? m.First : -m.First);
      // The cursor goes to the first column on some terminals: known only
      // where it was there.
      if (x_ != 0) known_ = false;
      return wrong;
    }
    case Step::EraseCharacters:
      if (!known_ || pending_) return "with the cursor's place not known";
      if (x_ + m.First > width_) return "past the line's end";
      Fill(x_, y_, m.First);
      return "";
    case Step::EraseToLineEnd:
      if (!known_ || pending_) return "with the cursor's place not known";
      Fill(x_, y_, width_ - x_);
      return "";
    case Step::EraseToLineStart:
      if (!known_ || pending_) return "with the cursor's place not known";
      // el1 erases the cursor's own cell too, hence the one more.
      Fill(0, y_, x_ + 1);
      return "";
    case Step::EraseBelow:
      if (!known_ || pending_) return "with the cursor's place not known";
      Fill(x_, y_, width_ - x_);
      // Down to the screen's last row: the scroll region does not limit this erase, nor the clear
      // below.
      for (int y = y_ + 1; y < height_; ++y) Fill(0, y, width_);
      return "";
    case Step::Clear:
      for (int y = 0; y < height_; ++y) Fill(0, y, width_);
      return MoveTo(0, 0);
    case Step::InsertCharacters: {
      if (!known_ || pending_) return "with the cursor's place not known";
      if (x_ + m.First > width_) return "past the line's end";
      Cell* row = &At(0, y_);
      // On 8 columns, inserting 3 at column 2 moves cells 2 to 4 to 5 to 7, losing what was there,
      // and erases 2 to 4. Copied backward because the ranges can overlap.
      std::copy_backward(row + x_, row + width_ - m.First, row + width_);
      Fill(x_, y_, m.First);
      return "";
    }
    case Step::DeleteCharacters: {
      if (!known_ || pending_) return "with the cursor's place not known";
      if (x_ + m.First > width_) return "past the line's end";
      Cell* row = &At(0, y_);
      // The reverse: deleting 3 at column 2 of 8 moves cells 5 to 7 to 2 to 4 and erases 5 to 7.
      std::copy(row + x_ + m.First, row + width_, row + x_);
      Fill(width_ - m.First, y_, m.First);
      return "";
    }
    case Step::Foreground:
    case Step::Background:
      if (m.First >= colours_) return "a colour the entry does not have";
      (m.Does == Step::Foreground ? pen_.Foreground : pen_.Background) = static_cast<int8_t>(m.First);
      return "";
    // Settles the colours but not bold; only sgr0 makes the whole pen known.
    case Step::DefaultColours: pen_.Foreground = pen_.Background = -1; return "";
    case Step::Plain: pen_ = Pen{-1, -1, 0}; return "";
    case Step::Bold: pen_.Bold = 1; return "";
  }
  return "";
}

// Writes one glyph at the cursor with the current pen, then moves on as the entry's am and xenl
// say.
std::string TerminfoScreen::Write(char32_t glyph) {
  if (!known_) return "a glyph where the cursor's place is not known";
  // A blank shows no foreground, so for it alone that colour may be unknown; the background and
  // bold must be known for either.
  if (pen_.Bold == 2 || pen_.Background == -2 || (pen_.Foreground == -2 && !Blank(glyph)))
    return "a glyph with the pen not known";
  // Bit 32 of ncv is bold: iris-color's 33 has it set, so bold there goes only with both colours
  // at their defaults.
  if (pen_.Bold == 1 && (no_colour_video_ & 32) != 0 && (pen_.Foreground != -1 || pen_.Background != -1))
    return "bold with a colour, which ncv forbids";
  if (pending_) {  // the wrap a late-wrapping terminal held back
    // Dropped before the scroll below, which refuses to run while a wrap is pending.
    pending_ = false;
    x_ = 0;
    if (y_ == bottom_) {
      std::string wrong = ScrollRegion(1);
      if (!wrong.empty()) return "wrapping " + wrong;
    } else if (++y_ >= height_) {
      return "wraps below the screen";
    }
  }
  Cell& cell = At(x_, y_);
  if (overstrike_ && !Blank(cell.Glyph) && cell.Glyph != glyph) {
    // Added to the glyph there: a blank leaves it, another glyph blurs it.
    if (!Blank(glyph)) cell.Glyph = Unknown;
  } else {
    cell.Glyph = glyph;
  }
  cell.Foreground = pen_.Foreground;
  cell.Background = pen_.Background;
  cell.Bold = pen_.Bold == 1;
  // In the last column the entry decides. Without am the cursor is lost until an absolute move;
  // with xenl it stays and the wrap waits for the next glyph; otherwise it wraps at once, so a
  // glyph in the bottom right corner scrolls the region.
  if (x_ + 1 < width_) {
    ++x_;
  } else if (!auto_wrap_) {
    known_ = false;  // terminfo does not say where it stays
  } else if (wrap_late_) {
    pending_ = true;
  } else {
    x_ = 0;
    if (y_ == bottom_) return ScrollRegion(1).empty() ? "" : "wrapping with the cursor outside the region";
    if (++y_ >= height_) return "wraps below the screen";
  }
  return "";
}
