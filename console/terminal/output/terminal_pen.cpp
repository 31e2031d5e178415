#include "console/terminal/output/terminal_pen.h"

#include "console/terminal/output/cell_look.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

namespace {

// The console's colour bits are blue 1, green 2, red 4; the palette's are
// the other way round.
int PaletteBase(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

}  // namespace

TerminalPen::TerminalPen(const OutputCapabilities& capabilities, uint16_t own_attribute)
    : capabilities_(capabilities), own_attribute_(own_attribute) {}

void TerminalPen::PaintOwnColours(bool paint) {
  // Without colours there is nothing to paint them with.
  paint_own_ = paint && capabilities_.Colours >= 8;
  known_ = false;
}

TerminalPen::Colours TerminalPen::Wanted(uint16_t attribute) const {
  Colours wanted{-1, -1, false};
  int colours = capabilities_.Colours;
  if (colours < 8) return wanted;
  int fg = Foreground(attribute), bg = Background(attribute);
  if (paint_own_ || fg != Foreground(own_attribute_)) {
    wanted.Foreground = PaletteBase(fg) + (colours >= 16 ? (fg & 8) : 0);
    wanted.Bold = colours < 16 && (fg & 8) != 0 && !capabilities_.Bold.empty() && !(capabilities_.NoColourVideo & 32);
  }
  if (paint_own_ || bg != Background(own_attribute_))
    wanted.Background = PaletteBase(bg) + (colours >= 16 ? (bg & 8) : 0);
  return wanted;
}

// Back to the terminal's defaults, bold off.
void TerminalPen::Reset(std::string& out) {
  out += capabilities_.Plain.empty() ? capabilities_.DefaultColours : capabilities_.Plain;
  now_ = Colours{-1, -1, false};
  known_ = true;
}

void TerminalPen::Set(uint16_t attribute, std::string& out) {
  Colours wanted = Wanted(attribute);
  if (known_ && now_ == wanted) return;
  if (capabilities_.Colours < 8) {
    if (!known_) Reset(out);
    return;
  }
  bool to_default = (now_.Foreground >= 0 && wanted.Foreground < 0) || (now_.Background >= 0 && wanted.Background < 0);
  if (!known_ || (now_.Bold && !wanted.Bold) || (to_default && capabilities_.DefaultColours.empty())) {
    Reset(out);
  } else if (to_default) {
    out += capabilities_.DefaultColours;
    now_.Foreground = now_.Background = -1;
  }
  if (wanted.Bold && !now_.Bold) out += capabilities_.Bold;
  if (wanted.Foreground >= 0 && wanted.Foreground != now_.Foreground)
    ExpandParameters(capabilities_.Foreground, {wanted.Foreground}, out);
  if (wanted.Background >= 0 && wanted.Background != now_.Background)
    ExpandParameters(capabilities_.Background, {wanted.Background}, out);
  now_ = wanted;
}

// Never a pen the next move would reset (bold, where the cursor may not
// move with it on): the erase or scroll after that move would fill with
// the terminal's default colours.
bool TerminalPen::SetForErase(std::string& out) {
  if (!ErasesMakeOwnBlanks()) return false;
  bool a_move_resets_it = now_.Bold && !capabilities_.MoveInColour;
  if (known_ && !a_move_resets_it && now_.Background == Wanted(own_attribute_).Background) return true;
  Set(own_attribute_, out);
  return true;
}

bool TerminalPen::Shows(uint16_t attribute, bool blank) const {
  if (!known_) return false;
  Colours wanted = Wanted(attribute);
  return wanted.Background == now_.Background &&
         (blank || (wanted.Foreground == now_.Foreground && wanted.Bold == now_.Bold));
}

// A pen not known (at start) may be bold as far as the terminal is
// concerned: it is reset first.
void TerminalPen::BeforeMove(std::string& out) {
  if ((!known_ || now_.Bold) && !capabilities_.MoveInColour) Reset(out);
}

}  // namespace con
