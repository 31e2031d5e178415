// A terminal's compiled description (term(5)): its boolean, number and
// string capabilities by their number in the standard table, and the
// extended strings by name. Read from bytes that come from outside, so
// every offset is checked; what is out of range is simply absent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace con {

// The standard numbers (term.h's order) of the capabilities this layer uses.
enum class Flag {
  AutoRightMargin = 1,
  EatNewlineGlitch = 4,
  MemoryAbove = 11,
  MemoryBelow = 12,
  MoveStandoutMode = 14,
  OverStrike = 15,
  BackColorErase = 28
};
enum class Number { MaxColors = 13, NoColorVideo = 15 };
enum class Capability {
  CarriageReturn = 2,
  ChangeScrollRegion = 3,
  ClearScreen = 5,
  ClrEol = 6,
  ClrEos = 7,
  ColumnAddress = 8,
  CursorAddress = 10,
  CursorDown = 11,
  CursorHome = 12,
  CursorLeft = 14,
  CursorRight = 17,
  CursorUp = 19,
  DeleteCharacter = 21,
  DeleteLine = 22,
  EnterBoldMode = 27,
  EnterDeleteMode = 29,
  EraseChars = 37,
  ExitAttributeMode = 39,
  InsertCharacter = 52,
  InsertLine = 53,
  KeypadLocal = 88,
  KeypadXmit = 89,
  ParmDch = 105,
  ParmDeleteLine = 106,
  ParmDownCursor = 107,
  ParmInsertCharacter = 108,
  ParmIndex = 109,
  ParmInsertLine = 110,
  ParmLeftCursor = 111,
  ParmRightCursor = 112,
  ParmRindex = 113,
  ParmUpCursor = 114,
  RowAddress = 127,
  ScrollForward = 129,
  ScrollReverse = 130,
  ClrBol = 269,
  OrigPair = 297,
  SetForeground = 302,
  SetBackground = 303,
  SetAForeground = 359,
  SetABackground = 360,
};

class TerminfoEntry {
 public:
  struct Extended {
    std::string Name, Value;
  };

  // From the bytes of a compiled entry (legacy or 32-bit numbers); an
  // entry that is not Valid when they are not one.
  static TerminfoEntry Parse(std::string_view compiled);
  // The entry TERM's `name` names (terminfo_file.h); not Valid when none
  // can be read.
  static TerminfoEntry Load(std::string_view name);

  bool Valid() const { return valid_; }
  bool Has(Flag flag) const;
  int Get(Number number) const;  // -1 when absent
  // The string by its standard number (term.h's order); empty when absent.
  std::string_view String(int number) const;
  std::string_view String(Capability capability) const { return String(static_cast<int>(capability)); }
  // The extended string capabilities (kUP5, ...), in the entry's order.
  const std::vector<Extended>& ExtendedStrings() const { return extended_; }

 private:
  // The extended capabilities' section, which starts at `at`.
  void ReadExtended(std::string_view data, size_t at, size_t number_size);

  bool valid_ = false;
  std::vector<bool> flags_;
  std::vector<int> numbers_;
  std::vector<std::string> strings_;
  std::vector<Extended> extended_;
};

}  // namespace con
