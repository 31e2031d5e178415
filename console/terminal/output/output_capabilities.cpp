/*
 * Fills an OutputCapabilities either from a terminfo entry or with fixed xterm-style sequences.
 * For an entry, a table pairs each terminfo string with the member that receives it; the copied
 * strings are then adjusted, and the numbers and flags are read. The adjustments look at members
 * the table has already filled, so they must follow the loop. Both ways return a plain value, in
 * which an empty string marks something the terminal cannot do.
 */
#include "console/terminal/output/output_capabilities.h"

#include <algorithm>

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

namespace {

// Where each string of the description goes. A string without parameters
// is sent as it is written, less its padding (a `%` in it is sent too); one
// with parameters is expanded when it is sent.
enum class Kind { Plain, Parameterized };
// `To` is a pointer to member, so one loop can fill differently named fields of whichever object
// it is applied to.
struct StringFrom {
  Capability From;
  std::string OutputCapabilities::*To;
  Kind Is;
};
using O = OutputCapabilities;
constexpr StringFrom Strings[] = {
    {Capability::CursorAddress, &O::CursorAddress, Kind::Parameterized},
    {Capability::CursorHome, &O::Home, Kind::Plain},
    {Capability::CarriageReturn, &O::CarriageReturn, Kind::Plain},
    {Capability::CursorLeft, &O::Left, Kind::Plain},
    {Capability::CursorRight, &O::Right, Kind::Plain},
    {Capability::CursorUp, &O::Up, Kind::Plain},
    {Capability::CursorDown, &O::Down, Kind::Plain},
    {Capability::ParmLeftCursor, &O::LeftBy, Kind::Parameterized},
    {Capability::ParmRightCursor, &O::RightBy, Kind::Parameterized},
    {Capability::ParmUpCursor, &O::UpBy, Kind::Parameterized},
    {Capability::ParmDownCursor, &O::DownBy, Kind::Parameterized},
    {Capability::ColumnAddress, &O::ColumnAddress, Kind::Parameterized},
    {Capability::RowAddress, &O::RowAddress, Kind::Parameterized},
    {Capability::ChangeScrollRegion, &O::ScrollRegion, Kind::Parameterized},
    {Capability::ScrollForward, &O::ScrollUp, Kind::Plain},
    {Capability::ScrollReverse, &O::ScrollDown, Kind::Plain},
    {Capability::ParmIndex, &O::ScrollUpBy, Kind::Parameterized},
    {Capability::ParmRindex, &O::ScrollDownBy, Kind::Parameterized},
    {Capability::InsertLine, &O::InsertLine, Kind::Plain},
    {Capability::ParmInsertLine, &O::InsertLines, Kind::Parameterized},
    {Capability::DeleteLine, &O::DeleteLine, Kind::Plain},
    {Capability::ParmDeleteLine, &O::DeleteLines, Kind::Parameterized},
    {Capability::EraseChars, &O::EraseCharacters, Kind::Parameterized},
    {Capability::ClrEol, &O::EraseToLineEnd, Kind::Plain},
    {Capability::ClrBol, &O::EraseToLineStart, Kind::Plain},
    {Capability::ClrEos, &O::EraseBelow, Kind::Plain},
    {Capability::ClearScreen, &O::Clear, Kind::Plain},
    {Capability::InsertCharacter, &O::InsertCharacter, Kind::Plain},
    {Capability::ParmInsertCharacter, &O::InsertCharacters, Kind::Parameterized},
    {Capability::DeleteCharacter, &O::DeleteCharacter, Kind::Plain},
    {Capability::ParmDch, &O::DeleteCharacters, Kind::Parameterized},
    {Capability::SetAForeground, &O::Foreground, Kind::Parameterized},
    {Capability::SetABackground, &O::Background, Kind::Parameterized},
    {Capability::OrigPair, &O::DefaultColours, Kind::Plain},
    {Capability::ExitAttributeMode, &O::Plain, Kind::Plain},
    {Capability::EnterBoldMode, &O::Bold, Kind::Plain},
};

}  // namespace

OutputCapabilities OutputCapabilities::FromEntry(const TerminfoEntry& entry) {
  OutputCapabilities out;
  for (const StringFrom& string : Strings) {
    std::string_view value = entry.String(string.From);
    // Parameterized strings are copied unchanged, padding and % codes included, because they are
    // still to be expanded at sending.
    out.*string.To = string.Is == Kind::Plain ? Unpadded(value) : std::string(value);
  }
  // With both strings empty, the presenter's StartFrame leaves `deletes_ok_` false, so rows are
  // drawn without deletions.
  if (!entry.String(Capability::EnterDeleteMode).empty()) out.DeleteCharacter.clear(), out.DeleteCharacters.clear();
  // Home has to come first, as erasing below starts at the cursor. The presenter's ClearScreen
  // also counts on the cursor ending at 0, 0.
  if (out.Clear.empty() && !out.Home.empty() && !out.EraseBelow.empty()) out.Clear = out.Home + out.EraseBelow;
  // Colours need a way to set both and to return to the defaults.
  int colours = entry.Get(Number::MaxColors);
  bool colour_ok =
      !out.Foreground.empty() && !out.Background.empty() && (!out.DefaultColours.empty() || !out.Plain.empty());
  // Fewer than 8 colours count as none: 4 gives 0, while 8 and 256 are kept if `colour_ok` holds.
  out.Colours = colour_ok && colours >= 8 ? colours : 0;
  // A negative number becomes 0, which has no bits set and so forbids no attribute.
  out.NoColourVideo = std::max(entry.Get(Number::NoColorVideo), 0);
  out.EraseInBackground = entry.Has(Flag::BackColorErase);
  out.AutoWrap = entry.Has(Flag::AutoRightMargin);
  out.WrapLate = entry.Has(Flag::EatNewlineGlitch);
  out.MoveInColour = entry.Has(Flag::MoveStandoutMode);
  out.Overstrike = entry.Has(Flag::OverStrike);
  out.RetainsAbove = entry.Has(Flag::MemoryAbove);
  out.RetainsBelow = entry.Has(Flag::MemoryBelow);
  return out;
}

// The strings are made first and moved in: GCC 12 at -O3 on 32-bit
// processors takes copying a literal into a string for an overlapping copy
// (a false -Wrestrict).
OutputCapabilities OutputCapabilities::XtermClass() {
  using namespace std::string_literals;
  OutputCapabilities out;
  // The parameters are row, then column, both from zero; %i adds one to each. Row 4, column 9 is
  // sent as ESC [5;10H.
  out.CursorAddress = "\x1b[%i%p1%d;%p2%dH"s;
  out.Home = "\x1b[H"s;
  out.CarriageReturn = "\r"s;
  out.Left = "\b"s;
  out.Right = "\x1b[C"s;
  out.Up = "\x1b[A"s;
  out.Down = "\n"s;
  out.LeftBy = "\x1b[%p1%dD"s;
  out.RightBy = "\x1b[%p1%dC"s;
  out.UpBy = "\x1b[%p1%dA"s;
  out.DownBy = "\x1b[%p1%dB"s;
  out.ColumnAddress = "\x1b[%i%p1%dG"s;
  out.RowAddress = "\x1b[%i%p1%dd"s;
  out.ScrollRegion = "\x1b[%i%p1%d;%p2%dr"s;
  // A line feed scrolls only with the cursor on the region's bottom line; elsewhere the same byte
  // just moves down, as in `Down`.
  out.ScrollUp = "\n"s;
  out.ScrollDown = "\x1bM"s;
  out.ScrollUpBy = "\x1b[%p1%dS"s;
  out.ScrollDownBy = "\x1b[%p1%dT"s;
  out.InsertLine = "\x1b[L"s;
  out.InsertLines = "\x1b[%p1%dL"s;
  out.DeleteLine = "\x1b[M"s;
  out.DeleteLines = "\x1b[%p1%dM"s;
  out.EraseCharacters = "\x1b[%p1%dX"s;
  out.EraseToLineEnd = "\x1b[K"s;
  out.EraseToLineStart = "\x1b[1K"s;
  out.EraseBelow = "\x1b[J"s;
  // Erasing with 2J leaves the cursor where it is, so the home sequence is needed to put it at the
  // top left.
  out.Clear = "\x1b[H\x1b[2J"s;
  out.InsertCharacter = "\x1b[@"s;
  out.InsertCharacters = "\x1b[%p1%d@"s;
  out.DeleteCharacter = "\x1b[P"s;
  out.DeleteCharacters = "\x1b[%p1%dP"s;
  // Three ranges share this string: below 8 the index follows a 3, below 16 the index less 8
  // follows a 9, and the rest use the 38;5 form. So 1 gives 31, 9 gives 91 and 200 gives 38;5;200.
  out.Foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"s;
  // The same ranges for the background: 1 gives 41, 9 gives 101 and 200 gives 48;5;200.
  out.Background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"s;
  out.DefaultColours = "\x1b[39;49m"s;
  out.Plain = "\x1b[m"s;
  out.Bold = "\x1b[1m"s;
  out.Colours = 256;
  out.EraseInBackground = true;
  out.AutoWrap = true;
  // Together with AutoWrap this makes the presenter's UnsafeCorner false, since filling the last
  // column does not wrap until another character follows.
  out.WrapLate = true;
  out.MoveInColour = true;
  // Members not set here keep their defaults: no overstrike, no rows retained beyond the screen,
  // and no attribute barred from colour.
  return out;
}

}  // namespace con
