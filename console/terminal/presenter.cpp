#include "console/terminal/presenter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/terminal/glyphs.h"

namespace con {

namespace {

// The console's colour bits are blue 1, green 2, red 4; ANSI's are the
// other way round.
int Ansi(int color) { return ((color & 1) << 2) | (color & 2) | ((color & 4) >> 2); }

struct PenCodes {
  int Foreground, Background;
};

// The console's own colours go out as the terminal's defaults, unless
// `explicit_own` says the terminal's defaults would look otherwise.
PenCodes CodesOf(uint16_t attribute, uint16_t own, bool explicit_own) {
  int fg = attribute & 15, bg = (attribute >> 4) & 15;
  return PenCodes{fg == (own & 15) && !explicit_own ? 39 : ((fg & 8) ? 90 : 30) + Ansi(fg & 7),
                  bg == ((own >> 4) & 15) && !explicit_own ? 49 : ((bg & 8) ? 100 : 40) + Ansi(bg & 7)};
}

unsigned Digits(unsigned n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
// "CSI n X", with n left out when 1.
unsigned CsiCost(unsigned n) { return n == 1 ? 3 : 3 + Digits(n); }

int Foreground(uint16_t attribute) { return attribute & 15; }
int Background(uint16_t attribute) { return (attribute >> 4) & 15; }

// Bytes that look alike share a key: the blanks (0, space, no-break space)
// are all a space, the bytes without a character all a question mark.
std::array<uint8_t, 256> MakeGlyphKeys() {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<uint8_t>(b);
    for (int first = 0; first < b; ++first)
      if (GlyphOf(static_cast<uint8_t>(first)).View() == GlyphOf(static_cast<uint8_t>(b)).View()) {
        table[b] = table[first];
        break;
      }
  }
  return table;
}
const std::array<uint8_t, 256> GlyphKeys = MakeGlyphKeys();

const uint8_t BlankKey = GlyphKeys[' '];

bool IsBlankGlyph(uint8_t byte) { return GlyphKeys[byte] == BlankKey; }

// What a cell looks like: its glyph, its background, and its foreground
// unless it is blank. Cells that look alike have the same look; a cell
// nothing wrote has one no written cell has.
constexpr uint32_t Unknown = 0x1FFFF;
uint32_t LookOf(const Cell& cell) {
  if (!cell.Written) return Unknown;
  uint8_t glyph = GlyphKeys[cell.Char];
  uint32_t fg = glyph == BlankKey ? 0 : static_cast<uint32_t>(Foreground(cell.Attributes));
  return static_cast<uint32_t>(glyph) << 8 | static_cast<uint32_t>(Background(cell.Attributes)) << 4 | fg;
}

uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x100000001B3ull; }

// What a scroll costs beyond the scroll itself: the scrolling region set
// and reset, and the cursor sent home by both.
constexpr unsigned RegionCost = 14;
constexpr unsigned RunCost = 5;  // a cursor move, about, for each run of changes

}  // namespace

Presenter::Presenter(int width, int height, uint16_t own_attribute)
    : width_(width),
      height_(height),
      visible_width_(width),
      visible_height_(height),
      own_attribute_(own_attribute),
      front_(static_cast<size_t>(width) * height, Cell{0, false, 0}),
      shown_hash_(static_cast<size_t>(height)),
      shown_hashed_(static_cast<size_t>(height), false) {}

void Presenter::SetCursorKnown(int x, int y) {
  cursor_known_ = true;
  cursor_x_ = x;
  cursor_y_ = y;
}

void Presenter::SetLightBackground(bool light) {
  light_ = light;
  pen_ = NoPen;
}

void Presenter::SetTerminalSize(int width, int height) {
  visible_width_ = width;
  visible_height_ = height;
  shown_hashed_.assign(static_cast<size_t>(height_), false);  // hashed over other columns
}

void Presenter::Forget() {
  for (Cell& cell : front_) cell.Written = false;
  shown_hashed_.assign(static_cast<size_t>(height_), false);
  cursor_known_ = false;
  pen_ = NoPen;
  clear_first_ = true;
}

void Presenter::Csi(unsigned n, char final) {
  Append("\x1b[");
  if (n != 1) AppendNumber(n);
  frame_ += final;
}

void Presenter::SetPen(uint16_t attribute) {
  if (pen_ == attribute) return;
  PenCodes want = CodesOf(attribute, own_attribute_, light_);
  bool fresh = pen_ == NoPen;
  PenCodes have = fresh ? PenCodes{0, 0} : CodesOf(pen_, own_attribute_, light_);
  pen_ = attribute;
  bool fg = fresh || have.Foreground != want.Foreground;
  bool bg = fresh || have.Background != want.Background;
  if (!fg && !bg) return;
  Append("\x1b[");
  if (fg) AppendNumber(static_cast<unsigned>(want.Foreground));
  if (fg && bg) frame_ += ';';
  if (bg) AppendNumber(static_cast<unsigned>(want.Background));
  frame_ += 'm';
}

// Erases and scrolls fill with the current background: make it the
// terminal's own.
void Presenter::PlainPen() {
  if (pen_ != NoPen && Background(pen_) == Background(own_attribute_) && !light_) return;
  Append("\x1b[m");
  // The terminal's defaults: the console's own colours only on a dark background.
  pen_ = light_ ? NoPen : own_attribute_;
}

void Presenter::ClearScreen() {
  PlainPen();
  Append("\x1b[H\x1b[2J");
  // On a light background the cleared cells are not the console's blanks.
  for (Cell& cell : front_) cell = Cell{' ', !light_, own_attribute_};
  shown_hashed_.assign(static_cast<size_t>(height_), false);
  cursor_known_ = true;
  cursor_x_ = cursor_y_ = 0;
  clear_first_ = false;
}

void Presenter::MoveTo(const MemoryConsole& screen, int x, int y) {
  if (cursor_known_ && cursor_x_ == x && cursor_y_ == y) return;
  enum class Way { Absolute, Horizontal, UpThen, DownThen, NewLines };
  enum class Across { None, Return, Column, Forward, Back, Backspaces, ReturnForward, Rewrite };
  struct Plan {
    unsigned Cost;
    Way Rows;
    Across Columns;
  };
  // Absolute: CSI row ; col H, shorter forms for the first column and row.
  Plan best{x == 0 && y == 0 ? 3u : 3 + Digits(y + 1) + (x == 0 ? 0 : 1 + Digits(x + 1)), Way::Absolute, Across::None};
  auto consider = [&best](unsigned cost, Way rows, Across columns) {
    if (cost < best.Cost) best = Plan{cost, rows, columns};
  };
  // The cheapest way across a row from column `from`; Rewrite only where
  // the cells between look the same drawn again in the current colours.
  auto across = [&](int from, bool same_row, Across& way) -> unsigned {
    if (from == x) return way = Across::None, 0;
    unsigned cost = 3 + Digits(x + 1);
    way = Across::Column;
    auto option = [&](unsigned c, Across w) {
      if (c < cost) cost = c, way = w;
    };
    if (x == 0) option(1, Across::Return);
    if (x > from) option(CsiCost(x - from), Across::Forward);
    if (x > 0) option(1 + CsiCost(x), Across::ReturnForward);
    if (from > x) {
      option(CsiCost(from - x), Across::Back);
      option(from - x, Across::Backspaces);
    }
    if (same_row && x > from && pen_ != NoPen) {
      unsigned rewrite = 0;
      bool same = true;
      for (int i = from; same && i < x; ++i) {
        const Cell& shown = front_[static_cast<size_t>(y) * width_ + i];
        same = shown.Written && screen.At(i, y).Written && LookOf(shown) == LookOf(screen.At(i, y)) &&
               Background(shown.Attributes) == Background(pen_) &&
               (IsBlankGlyph(shown.Char) || Foreground(shown.Attributes) == Foreground(pen_));
        rewrite += GlyphOf(shown.Char).Length;
      }
      if (same) option(rewrite, Across::Rewrite);
    }
    return cost;
  };
  if (cursor_known_) {
    Across columns = Across::None;
    if (cursor_y_ == y) {
      unsigned horizontal = across(cursor_x_, true, columns);
      consider(horizontal, Way::Horizontal, columns);
    } else {
      unsigned rows = static_cast<unsigned>(std::abs(y - cursor_y_));
      unsigned horizontal = across(cursor_x_, false, columns);
      consider(CsiCost(rows) + horizontal, y > cursor_y_ ? Way::DownThen : Way::UpThen, columns);
      if (y > cursor_y_ && rows <= 4) {
        // CR LF goes to the next row's first column whatever the output modes.
        Across from_start = Across::None;
        unsigned horizontal_from_start = across(0, false, from_start);
        consider(2 * rows + horizontal_from_start, Way::NewLines, from_start);
      }
    }
  }
  switch (best.Rows) {
    case Way::Absolute:
      Append("\x1b[");
      if (y != 0 || x != 0) AppendNumber(static_cast<unsigned>(y + 1));
      if (x != 0) {
        frame_ += ';';
        AppendNumber(static_cast<unsigned>(x + 1));
      }
      frame_ += 'H';
      break;
    case Way::Horizontal: break;
    case Way::UpThen: Csi(static_cast<unsigned>(cursor_y_ - y), 'A'); break;
    case Way::DownThen: Csi(static_cast<unsigned>(y - cursor_y_), 'B'); break;
    case Way::NewLines:
      for (int i = cursor_y_; i < y; ++i) Append("\r\n");
      cursor_x_ = 0;
      break;
  }
  switch (best.Columns) {
    case Across::None: break;
    case Across::Return: frame_ += '\r'; break;
    case Across::Column: Csi(static_cast<unsigned>(x + 1), 'G'); break;
    case Across::Forward: Csi(static_cast<unsigned>(x - cursor_x_), 'C'); break;
    case Across::Back: Csi(static_cast<unsigned>(cursor_x_ - x), 'D'); break;
    case Across::Backspaces: frame_.append(static_cast<size_t>(cursor_x_ - x), '\b'); break;
    case Across::ReturnForward:
      frame_ += '\r';
      Csi(static_cast<unsigned>(x), 'C');
      break;
    case Across::Rewrite:
      for (int i = cursor_x_; i < x; ++i) Append(GlyphOf(front_[static_cast<size_t>(y) * width_ + i].Char).View());
      break;
  }
  cursor_known_ = true;
  cursor_x_ = x;
  cursor_y_ = y;
}

// About what it costs to turn shown row `from_row` (-1: a blank row) into
// wanted row `y`.
unsigned Presenter::RowCost(const MemoryConsole& screen, int y, int from_row, int columns) const {
  const Cell* wanted = &screen.Cells()[static_cast<size_t>(y) * width_];
  const Cell* shown = from_row < 0 ? nullptr : &front_[static_cast<size_t>(from_row) * width_];
  unsigned cost = 0;
  bool in_run = false;
  for (int x = 0; x < columns; ++x) {
    bool changed = wanted[x].Written ? (shown == nullptr || !(wanted[x] == shown[x])) &&
                                           LookOf(wanted[x]) != (shown == nullptr ? plain_blank_ : LookOf(shown[x]))
                                     : shown != nullptr && shown[x].Written;
    if (changed) cost += 1 + (in_run ? 0 : RunCost);
    in_run = changed;
  }
  return cost;
}

void Presenter::ScrollRegion(int top, int bottom, int shift) {
  PlainPen();  // the rows a scroll uncovers take the current background
  bool whole = top == 0 && bottom == visible_height_ - 1;
  if (!whole) {
    Append("\x1b[");
    AppendNumber(static_cast<unsigned>(top + 1));
    frame_ += ';';
    AppendNumber(static_cast<unsigned>(bottom + 1));
    frame_ += 'r';
  }
  Csi(static_cast<unsigned>(std::abs(shift)), shift > 0 ? 'T' : 'S');
  if (!whole) {
    Append("\x1b[r");
    cursor_known_ = true;  // both send the cursor home
    cursor_x_ = cursor_y_ = 0;
  }
  auto row = [this](int y) { return front_.begin() + static_cast<ptrdiff_t>(y) * width_; };
  const Cell blank{' ', true, own_attribute_};
  // The rows' hashes move with them; uncovered rows are not hashed yet.
  auto move_hash = [this](int to, int from) {
    shown_hash_[to] = shown_hash_[from];
    shown_hashed_[to] = shown_hashed_[from];
  };
  if (shift > 0) {
    for (int y = bottom; y >= top + shift; --y) move_hash(y, y - shift);
    for (int y = top; y < top + shift; ++y) shown_hashed_[y] = false;
  } else {
    for (int y = top; y <= bottom + shift; ++y) move_hash(y, y - shift);
    for (int y = bottom + shift + 1; y <= bottom; ++y) shown_hashed_[y] = false;
  }
  if (shift > 0) {
    for (int y = bottom; y >= top + shift; --y) std::copy(row(y - shift), row(y - shift + 1), row(y));
    for (int y = top; y < top + shift; ++y) std::fill(row(y), row(y + 1), blank);
  } else {
    int up = -shift;
    for (int y = top; y <= bottom - up; ++y) std::copy(row(y + up), row(y + up + 1), row(y));
    for (int y = bottom - up + 1; y <= bottom; ++y) std::fill(row(y), row(y + 1), blank);
  }
}

// Finds rows of the wanted frame that the terminal shows moved up or down
// by a few rows (by their hashes), and the band of rows where letting the
// terminal scroll them saves the most; scrolls it when that saves bytes.
bool Presenter::ScrollIfCheaper(const MemoryConsole& screen, int columns, int rows, int& top, int& bottom) {
  // A blank row's cost, once per row, when it is asked for.
  blank_cost_.assign(static_cast<size_t>(rows), -1);
  auto blank_cost = [&](int z) {
    if (blank_cost_[z] < 0) blank_cost_[z] = static_cast<long>(RowCost(screen, z, -1, columns));
    return blank_cost_[z];
  };
  // The rows' hashes, when first asked for: a shown row's is kept from
  // frame to frame until the row changes, and a wanted row that is right
  // as it stands has its shown row's.
  // Over the cells' bytes: a cell that looks like the wanted one has taken
  // its bytes by now, so rows that look alike hash alike.
  auto hash = [&](const Cell* cells) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int x = 0; x < columns; ++x)
      h = Mix(h, cells[x].Written ? (cells[x].Char | static_cast<uint64_t>(cells[x].Attributes) << 8) : Unknown);
    return h;
  };
  auto shown_hash = [&](int y) {
    if (!shown_hashed_[y]) {
      shown_hash_[y] = hash(&front_[static_cast<size_t>(y) * width_]);
      shown_hashed_[y] = true;
    }
    return shown_hash_[y];
  };
  auto wanted_hash = [&](int y) {
    if (!hashed_[y]) {
      wanted_hash_[y] = in_place_cost_[y] == 0 && !partly_unwritten_[y]
                            ? shown_hash(y)
                            : hash(&screen.Cells()[static_cast<size_t>(y) * width_]);
      hashed_[y] = true;
    }
    return wanted_hash_[y];
  };
  struct Choice {
    long Gain = 0;
    int Top = 0, Bottom = 0, Shift = 0;
  } best;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    if (std::abs(shift) >= rows) continue;
    long run = 0;
    int start = 0;
    for (int y = 0; y < rows; ++y) {
      int from = y - shift;
      long gain;
      if (from < 0 || from >= rows) {
        gain = -1000000;  // no row of the terminal lands here
      } else if (in_place_cost_[y] == 0) {
        // Right as it is: the shift keeps it only if the row it gets is the
        // same; if not, it is drawn again (about as dear as on a blank row).
        gain = wanted_hash(y) == shown_hash(from) ? 0 : -blank_cost(y);
      } else {
        gain = wanted_hash(y) == shown_hash(from) ? in_place_cost_[y] : 0;
      }
      if (run <= 0)
        run = gain, start = y;
      else
        run += gain;
      if (run <= best.Gain) continue;
      // The region also holds the rows the scroll uncovers; they go blank.
      int top = shift > 0 ? start - shift : start, bottom = shift > 0 ? y : y - shift;
      if (top < 0 || bottom >= rows) continue;
      long net = run - static_cast<long>(CsiCost(static_cast<unsigned>(std::abs(shift))));
      if (!(top == 0 && bottom == visible_height_ - 1)) net -= RegionCost;
      for (int z = shift > 0 ? top : y + 1; z < (shift > 0 ? start : bottom + 1); ++z)
        net -= blank_cost(z) - static_cast<long>(in_place_cost_[z]);
      if (net > best.Gain) best = Choice{net, top, bottom, shift};
    }
  }
  if (best.Gain <= 0) return false;
  ScrollRegion(best.Top, best.Bottom, best.Shift);
  top = best.Top;
  bottom = best.Bottom;
  return true;
}

// Whether rows `y` to the last are all plain blanks, worked out once a frame.
bool Presenter::BlankFrom(const MemoryConsole& screen, int y, int rows, int columns) {
  if (blank_from_[y] >= 0) return blank_from_[y] != 0;
  bool blank = true;
  const Cell* cells = &screen.Cells()[static_cast<size_t>(y) * width_];
  for (int x = 0; blank && x < columns; ++x) blank = LookOf(cells[x]) == plain_blank_;
  blank = blank && BlankFrom(screen, y + 1, rows, columns);
  blank_from_[y] = blank ? 1 : 0;
  return blank;
}

void Presenter::DrawRow(const MemoryConsole& screen, int y, int from, int columns, int rows) {
  bool erase_below_allowed = width_ >= visible_width_ && height_ >= visible_height_;
  const Cell* cells = &screen.Cells()[static_cast<size_t>(y) * width_];
  Cell* shown = &front_[static_cast<size_t>(y) * width_];
  if (std::memcmp(cells + from, shown + from, static_cast<size_t>(columns - from) * sizeof(Cell)) == 0) return;
  int written_up_to = -1;  // blanks up to here are written, not erased
  for (int x = from; x < columns; ++x) {
    const Cell& cell = cells[x];
    if (!cell.Written) {
      // A scroll of the console moved a cell nothing wrote onto a drawn
      // one, and the terminal did not scroll with it: blank the old glyph.
      if (!shown[x].Written) continue;
      MoveTo(screen, x, y);
      PlainPen();
      Append(" ");
      shown[x].Written = false;
      if (++cursor_x_ >= visible_width_) cursor_known_ = false;
      continue;
    }
    if (cell == shown[x]) continue;
    uint32_t look = LookOf(cell);
    if (look == LookOf(shown[x])) {
      shown[x] = cell;
      continue;
    }
    if (look == plain_blank_ && x > written_up_to) {
      // The blanks from here: erased rather than written, where shorter.
      int end = x, last_changed = x;
      for (; end < columns && cells[end].Written && LookOf(cells[end]) == plain_blank_; ++end)
        if (!(cells[end] == shown[end]) && LookOf(shown[end]) != plain_blank_) last_changed = end;
      bool to_row_end = end == columns && columns == visible_width_;
      unsigned span = static_cast<unsigned>(last_changed - x + 1);
      unsigned cost = to_row_end ? 3 : CsiCost(span);
      if (cost >= span) {
        written_up_to = last_changed;
      } else {
        MoveTo(screen, x, y);
        PlainPen();
        // The erased cells look as wanted; they take the wanted bytes.
        auto erased = [&](int c, int z) { Front(c, z) = screen.At(c, z); };
        if (to_row_end && erase_below_allowed && BlankFrom(screen, y + 1, rows, columns)) {
          Append("\x1b[J");
          for (int z = y; z < rows; ++z) {
            for (int c = z == y ? x : 0; c < columns; ++c) erased(c, z);
            if (z > y) shown_hashed_[z] = false;
          }
        } else if (to_row_end) {
          Append("\x1b[K");
          for (int c = x; c < columns; ++c) erased(c, y);
        } else {
          Csi(span, 'X');
          for (int c = x; c <= last_changed; ++c) erased(c, y);
        }
        x = last_changed;
        continue;
      }
    }
    MoveTo(screen, x, y);
    SetPen(cell.Attributes);
    Append(GlyphOf(cell.Char).View());
    shown[x] = Cell{cell.Char, true, cell.Attributes};
    // The last column leaves the cursor waiting to wrap: its place is moot.
    if (++cursor_x_ >= visible_width_) cursor_known_ = false;
  }
}

void Presenter::Present(const MemoryConsole& screen, ByteSink& out) {
  frame_.clear();
  int columns = std::min(width_, visible_width_);
  int rows = std::min(height_, visible_height_);
  bool whole_terminal = width_ >= visible_width_ && height_ >= visible_height_;

  // One pass over the frame: what each row costs in place, and how many
  // blanks are to be drawn. Most cells are the very bytes the terminal
  // shows; a cell that only looks alike takes the wanted bytes, so the
  // next frame finds it the same at once.
  // No cell is a plain blank where the terminal's background is not black.
  plain_blank_ = light_ ? ~0u : LookOf(Cell{' ', true, own_attribute_});
  in_place_cost_.resize(static_cast<size_t>(rows));
  hashed_.assign(static_cast<size_t>(rows), false);
  wanted_hash_.resize(static_cast<size_t>(rows));
  partly_unwritten_.assign(static_cast<size_t>(rows), false);
  first_change_.assign(static_cast<size_t>(rows), columns);
  blank_from_.assign(static_cast<size_t>(rows) + 1, -1);
  blank_from_[rows] = 1;
  unsigned blanks_to_draw = 0, total_cost = 0;
  for (int y = 0; y < rows; ++y) {
    const Cell* cells = &screen.Cells()[static_cast<size_t>(y) * width_];
    Cell* shown = &front_[static_cast<size_t>(y) * width_];
    // Most rows are the very bytes shown: one comparison settles them.
    if (std::memcmp(cells, shown, static_cast<size_t>(columns) * sizeof(Cell)) == 0) {
      in_place_cost_[y] = 0;
      continue;
    }
    unsigned cost = 0;
    bool in_run = false;
    for (int x = 0; x < columns; ++x) {
      const Cell& want = cells[x];
      bool changed = false;
      if (!want.Written && shown[x].Written) {
        partly_unwritten_[y] = true;
        changed = true;  // left behind by a scroll: see DrawRow
      } else if (want.Written && !(want == shown[x])) {
        uint32_t look = LookOf(want);
        if (look == LookOf(shown[x])) {
          shown[x] = want;
        } else {
          changed = true;
          blanks_to_draw += look == plain_blank_;
        }
      }
      if (changed) {
        cost += 1 + (in_run ? 0 : RunCost);
        if (first_change_[y] > x) first_change_[y] = x;
      }
      in_run = changed;
    }
    in_place_cost_[y] = cost;
    total_cost += cost;
  }

  // Rows to draw: those that differ, and all of them after a clear or in
  // a scrolled region.
  int dirty_top = rows, dirty_bottom = -1;
  if (clear_first_ || (whole_terminal && blanks_to_draw > static_cast<unsigned>(columns * rows / 3))) {
    ClearScreen();
    dirty_top = 0, dirty_bottom = rows - 1;
  } else if (width_ >= visible_width_ && total_cost > RegionCost && !light_) {
    ScrollIfCheaper(screen, columns, rows, dirty_top, dirty_bottom);
  }
  for (int y = 0; y < rows; ++y) {
    bool scrolled = y >= dirty_top && y <= dirty_bottom;
    if (!scrolled && in_place_cost_[y] == 0) continue;
    DrawRow(screen, y, scrolled ? 0 : first_change_[y], columns, rows);
    // Drawn, the row holds the wanted bytes: its hash is the wanted row's.
    shown_hashed_[y] = hashed_[y] && !partly_unwritten_[y];
    shown_hash_[y] = wanted_hash_[y];
  }
  Coord cursor = screen.Cursor();
  if (cursor.X < columns && cursor.Y < rows) MoveTo(screen, cursor.X, cursor.Y);

  if (!frame_.empty()) {
    bool wrap = sync_ && frame_.size() >= SyncThreshold;
    if (wrap) out.Append("\x1b[?2026h");
    out.Append(frame_);
    if (wrap) out.Append("\x1b[?2026l");
  }
  out.Flush();
}

}  // namespace con
