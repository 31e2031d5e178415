// What a cell's byte looks like on a UTF-8 terminal: its character
// (console/code_page.h) encoded in UTF-8, at most three bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace con {

struct Glyph {
  char Bytes[3];
  uint8_t Length;
  std::string_view View() const { return {Bytes, Length}; }
};

const Glyph& GlyphOf(uint8_t byte);

}  // namespace con
