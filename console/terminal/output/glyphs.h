// What a cell's byte looks like on the terminal: its character
// (console/code_page.h) in the codeset the terminal speaks, at most three
// bytes. In UTF-8 every character is there; a single-byte codeset shows a
// character it lacks as '?'. No glyph holds a control byte (C0 or C1, nor
// DEL) in the codeset it is for, so nothing written into a cell reaches
// the terminal as a control sequence.
#pragma once

#include <cstdint>
#include <string_view>

namespace con {

enum class Codeset { Utf8, Latin1, Latin9, Ascii };

struct Glyph {
  char Bytes[3];
  uint8_t Length;
  std::string_view View() const { return {Bytes, Length}; }
};

// The codeset glyphs are in from now on (UTF-8 until told).
void UseCodeset(Codeset codeset);
const Glyph& GlyphOf(uint8_t byte);
// In a given codeset, whichever is in use.
const Glyph& GlyphOf(uint8_t byte, Codeset codeset);

}  // namespace con
