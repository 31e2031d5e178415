// A terminal that is exactly what its description (terminfo) says and
// nothing more. Every output string the presenter may use is expanded by
// ncurses (an implementation apart from this project's expander) for every
// parameter a window can give it; each byte string then stands for that
// capability's meaning as terminfo defines it:
//
//   cursor moves, absolute and relative; a scroll region (after which the
//   cursor's place is unknown); ind/indn only at the region's bottom and
//   ri/rin only at its top, with `db`/`da` rows brought in from outside;
//   inserted and deleted lines within the region; erases of characters, to
//   the line's end or start, to the screen's end, the whole screen, filled
//   in the current background with `bce` and the default one without;
//   inserted blanks; colours (setaf/setab/op; sgr0 ends colours too, as
//   ncurses takes it) and bold; writing the last column with and without
//   `am` and `xenl`; overstrike (`os`).
//
// Anything else fails the feed: a control byte that starts no declared
// string, and every step terminfo leaves undefined: a move past an edge or
// from an unknown place, a glyph written where the cursor or the pen is not
// known, moving with bold on without `msgr`, bold in a colour `ncv` forbids
// it with, a colour outside `colors`. Entries that contradict themselves
// (one string for two different steps, so the bytes cannot say which was
// meant) are refused with the reason.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TerminfoScreen {
 public:
  // Empty when the entry was read and is modelled at `width` x `height`;
  // else why not ("not installed", or the contradiction).
  std::string Load(const char* terminal, int width, int height);
  // As a terminal just switched on: blank in its default colours, the
  // cursor's place and the pen not known, the whole screen the region.
  void Restart();

  // Empty when every byte was a declared string or a glyph, and every step
  // defined; else where and what went wrong. The screen keeps the state it
  // reached.
  std::string Feed(std::string_view bytes);

  // What the entry says about itself.
  int Colours() const { return colours_; }  // 0 where it cannot set both colours and reset them
  bool ForbidsBoldWithColour() const { return (no_colour_video_ & 32) != 0; }
  bool AutoWrap() const { return auto_wrap_; }
  bool WrapLate() const { return wrap_late_; }
  bool EraseInBackground() const { return erase_in_background_; }
  bool HasInsertCharacter() const { return has_insert_character_; }
  bool HasBold() const { return has_bold_; }

  // What a person would see, as the in-memory emulator gives it: a row in
  // UTF-8; a cell's colours as palette indices (-1 the terminal's default,
  // -2 not known: a cell filled where terminfo does not say in what).
  std::string Row(int y) const;
  int Foreground(int x, int y) const { return At(x, y).Foreground; }
  int Background(int x, int y) const { return At(x, y).Background; }
  bool Bold(int x, int y) const { return At(x, y).Bold; }

  // Shown for a cell terminfo leaves undefined (an overstruck glyph, a row
  // a `db`/`da` terminal brings back).
  static constexpr char32_t Unknown = 0xFFFD;

 private:
  enum class Step : uint8_t;
  struct Meaning {
    Step Does;
    int First = 0, Second = 0;
    friend bool operator==(const Meaning&, const Meaning&) = default;
  };
  struct Cell {
    char32_t Glyph = ' ';
    int8_t Foreground = -1, Background = -1;
    bool Bold = false;
  };
  // The pen: -2 where not known; bold 2 where not known. At start it is
  // not known, as far as the entry has a way to change it.
  struct Pen {
    int8_t Foreground = -1, Background = -1, Bold = 0;
  };

  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  std::string Declare(const char* capability, std::string bytes, Meaning meaning);
  std::string Apply(const Meaning& meaning);
  std::string Write(char32_t glyph);
  // Moves the cursor to (x, y), which must be on the screen.
  std::string MoveTo(int x, int y);
  std::string MoveBy(int dx, int dy);
  std::string ScrollRegion(int shift);  // > 0 up, < 0 down
  std::string ShiftLines(int from, int shift);
  void Fill(int x, int y, int count);  // erased cells
  Cell Erased() const;

  int width_ = 0, height_ = 0;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  bool known_ = false;    // where the cursor is
  bool pending_ = false;  // written in the last column, the wrap not yet taken (xenl)
  Pen pen_;
  int top_ = 0, bottom_ = 0;  // the scroll region

  // Each declared byte string and the capability it came from.
  std::deque<std::string> storage_;
  std::unordered_map<std::string_view, std::pair<Meaning, const char*>> strings_;
  size_t longest_ = 0;
  bool starts_[256] = {};  // the first bytes of declared strings
  int colours_ = 0, no_colour_video_ = 0;
  bool auto_wrap_ = false, wrap_late_ = false, erase_in_background_ = false, move_in_bold_ = false;
  bool overstrike_ = false, retained_above_ = false, retained_below_ = false, has_insert_character_ = false;
  bool has_bold_ = false, has_plain_ = false;
};
