#include "console/terminal/output/output_capabilities.h"

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

OutputCapabilities OutputCapabilities::FromEntry(const TerminfoEntry& entry) {
  OutputCapabilities out;
  auto get = [&entry](Capability capability) { return std::string(entry.String(capability)); };
  // A string without parameters is sent as it is, less its padding.
  auto plain = [&entry](Capability capability) { return Expanded(entry.String(capability)); };
  out.CursorAddress = get(Capability::CursorAddress);
  out.Home = plain(Capability::CursorHome);
  out.CarriageReturn = plain(Capability::CarriageReturn);
  out.Left = plain(Capability::CursorLeft);
  out.Right = plain(Capability::CursorRight);
  out.Up = plain(Capability::CursorUp);
  out.Down = plain(Capability::CursorDown);
  out.LeftBy = get(Capability::ParmLeftCursor);
  out.RightBy = get(Capability::ParmRightCursor);
  out.UpBy = get(Capability::ParmUpCursor);
  out.DownBy = get(Capability::ParmDownCursor);
  out.ColumnAddress = get(Capability::ColumnAddress);
  out.RowAddress = get(Capability::RowAddress);
  out.ScrollRegion = get(Capability::ChangeScrollRegion);
  out.ScrollUp = plain(Capability::ScrollForward);
  out.ScrollDown = plain(Capability::ScrollReverse);
  out.ScrollUpBy = get(Capability::ParmIndex);
  out.ScrollDownBy = get(Capability::ParmRindex);
  out.InsertLine = plain(Capability::InsertLine);
  out.InsertLines = get(Capability::ParmInsertLine);
  out.DeleteLine = plain(Capability::DeleteLine);
  out.DeleteLines = get(Capability::ParmDeleteLine);
  out.EraseCharacters = get(Capability::EraseChars);
  out.EraseToLineEnd = plain(Capability::ClrEol);
  out.EraseToLineStart = plain(Capability::ClrBol);
  out.EraseBelow = plain(Capability::ClrEos);
  out.Clear = plain(Capability::ClearScreen);
  if (out.Clear.empty() && !out.Home.empty() && !out.EraseBelow.empty()) out.Clear = out.Home + out.EraseBelow;
  out.InsertCharacter = plain(Capability::InsertCharacter);
  out.InsertCharacters = get(Capability::ParmInsertCharacter);
  out.Foreground = get(Capability::SetAForeground);
  out.Background = get(Capability::SetABackground);
  out.DefaultColours = plain(Capability::OrigPair);
  out.Plain = plain(Capability::ExitAttributeMode);
  out.Bold = plain(Capability::EnterBoldMode);
  // Colours need a way to set both and to return to the defaults.
  int colours = entry.Get(Number::MaxColors);
  bool colour_ok =
      !out.Foreground.empty() && !out.Background.empty() && (!out.DefaultColours.empty() || !out.Plain.empty());
  out.Colours = colour_ok && colours >= 8 ? colours : 0;
  out.EraseInBackground = entry.Has(Flag::BackColorErase);
  out.AutoWrap = entry.Has(Flag::AutoRightMargin);
  out.WrapLate = entry.Has(Flag::EatNewlineGlitch);
  out.MoveInColour = entry.Has(Flag::MoveStandoutMode);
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
