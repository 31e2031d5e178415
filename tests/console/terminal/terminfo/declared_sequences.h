// What a terminal's description declares it understands, read by ncurses
// (an implementation apart from this layer's reader and expander): every
// output capability the presenter may use, expanded for every parameter a
// window of `width` by `height` can give it, padding dropped.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// Padding ("$<5>", "$<2*/>") paces slow hardware; nothing sends it as text.
std::string WithoutPadding(const char* string);

struct DeclaredSequences {
  std::unordered_set<std::string> Strings;
  size_t Longest = 0;
  int Colours = 0;  // the entry's colors; 0 when none
  // Writing the bottom-right cell scrolls (am without xenl), and neither an
  // erase in the current colours (bce) nor an insert (ich1, ich) can fill
  // it instead: in colours the terminal's defaults are not, it cannot show.
  bool CornerUnpaintable = false;

  // False when ncurses finds no such entry.
  bool Load(const char* terminal, int width, int height);
  // Empty when every control byte of `bytes` starts one of the strings
  // (text between them is the cells' glyphs); else where it goes wrong.
  std::string Undeclared(std::string_view bytes) const;
};
