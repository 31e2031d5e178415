#include "console/terminal/output/output_capabilities.h"

#include <algorithm>

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

namespace {

// Where each string of the description goes. A string without parameters
// is sent as it is written, less its padding (a `%` in it is sent too); one
// with parameters is expanded when it is sent.
enum class Kind { Plain, Parameterized };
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
    out.*string.To = string.Is == Kind::Plain ? Unpadded(value) : std::string(value);
  }
  if (!entry.String(Capability::EnterDeleteMode).empty()) out.DeleteCharacter.clear(), out.DeleteCharacters.clear();
  if (out.Clear.empty() && !out.Home.empty() && !out.EraseBelow.empty()) out.Clear = out.Home + out.EraseBelow;
  // Colours need a way to set both and to return to the defaults.
  int colours = entry.Get(Number::MaxColors);
  bool colour_ok =
      !out.Foreground.empty() && !out.Background.empty() && (!out.DefaultColours.empty() || !out.Plain.empty());
  out.Colours = colour_ok && colours >= 8 ? colours : 0;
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

OutputCapabilities OutputCapabilities::XtermClass() {
  OutputCapabilities out;
  out.CursorAddress = "\x1b[%i%p1%d;%p2%dH";
  out.Home = "\x1b[H";
  out.CarriageReturn = "\r";
  out.Left = "\b";
  out.Right = "\x1b[C";
  out.Up = "\x1b[A";
  out.Down = "\n";
  out.LeftBy = "\x1b[%p1%dD";
  out.RightBy = "\x1b[%p1%dC";
  out.UpBy = "\x1b[%p1%dA";
  out.DownBy = "\x1b[%p1%dB";
  out.ColumnAddress = "\x1b[%i%p1%dG";
  out.RowAddress = "\x1b[%i%p1%dd";
  out.ScrollRegion = "\x1b[%i%p1%d;%p2%dr";
  out.ScrollUp = "\n";
  out.ScrollDown = "\x1bM";
  out.ScrollUpBy = "\x1b[%p1%dS";
  out.ScrollDownBy = "\x1b[%p1%dT";
  out.InsertLine = "\x1b[L";
  out.InsertLines = "\x1b[%p1%dL";
  out.DeleteLine = "\x1b[M";
  out.DeleteLines = "\x1b[%p1%dM";
  out.EraseCharacters = "\x1b[%p1%dX";
  out.EraseToLineEnd = "\x1b[K";
  out.EraseToLineStart = "\x1b[1K";
  out.EraseBelow = "\x1b[J";
  out.Clear = "\x1b[H\x1b[2J";
  out.InsertCharacter = "\x1b[@";
  out.InsertCharacters = "\x1b[%p1%d@";
  out.DeleteCharacter = "\x1b[P";
  out.DeleteCharacters = "\x1b[%p1%dP";
  out.Foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  out.Background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  out.DefaultColours = "\x1b[39;49m";
  out.Plain = "\x1b[m";
  out.Bold = "\x1b[1m";
  out.Colours = 256;
  out.EraseInBackground = true;
  out.AutoWrap = true;
  out.WrapLate = true;
  out.MoveInColour = true;
  return out;
}

}  // namespace con
