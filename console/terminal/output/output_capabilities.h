// What a terminal's output understands, as its description says: the
// strings the presenter may send (still with their % parameters) and the
// facts that change how it draws. An empty string is a thing the terminal
// cannot do; the presenter then finds another way or draws the cells.
#pragma once

#include <string>

#include "console/terminal/terminfo/terminfo_entry.h"

namespace con {

struct OutputCapabilities {
  // Cursor moves: absolute, home, to the first column; one step and
  // counted; to a column or a row of the same line or column.
  std::string CursorAddress, Home, CarriageReturn;
  std::string Left, Right, Up, Down;
  std::string LeftBy, RightBy, UpBy, DownBy;
  std::string ColumnAddress, RowAddress;
  // Scrolling: the region, one line (cursor at its bottom or top), counted;
  // inserting and deleting lines.
  std::string ScrollRegion, ScrollUp, ScrollDown, ScrollUpBy, ScrollDownBy;
  std::string InsertLine, InsertLines, DeleteLine, DeleteLines;
  // Erasing: characters, to the line's end or start, to the screen's end,
  // the whole screen (home and erase below where no clear is declared).
  std::string EraseCharacters, EraseToLineEnd, EraseToLineStart, EraseBelow, Clear;
  // Inserting a blank at the cursor, one or counted: how the bottom-right
  // cell is written where writing it would scroll the screen.
  std::string InsertCharacter, InsertCharacters;
  // Deleting characters at the cursor, one or counted: the rest of the row
  // moves left, blanks come in at its end. None where the terminal must be
  // put in a delete mode first.
  std::string DeleteCharacter, DeleteCharacters;
  // Colours: palette indices (ANSI order), the default pair, plain, bold.
  std::string Foreground, Background, DefaultColours, Plain, Bold;
  int Colours = 0;
  // Attributes that must not go with colour (`ncv`): bit 32 forbids bold,
  // so a bright foreground is not shown as bold there.
  int NoColourVideo = 0;
  bool EraseInBackground = false;  // erases and scrolls fill with the current background
  bool AutoWrap = false;           // writing the last column wraps...
  bool WrapLate = false;           // ...only when the next character comes
  bool MoveInColour = false;       // the cursor may move with bold on
  bool Overstrike = false;         // a character written over another adds to it: a blank erases nothing
  // Rows scrolled off are kept above (`da`) or below (`db`) the screen, and
  // a scroll the other way may bring them back instead of blank rows.
  bool RetainsAbove = false, RetainsBelow = false;

  // From the terminal's description.
  static OutputCapabilities FromEntry(const TerminfoEntry& entry);
  // What every modern (xterm-class) terminal understands, for a terminal
  // whose description cannot be found.
  static OutputCapabilities XtermClass();
};

}  // namespace con
