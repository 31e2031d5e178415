// Text files for reading, each operation leaving a pending I/O result.
//
// No operation raises by itself: each leaves its result in InOutRes for the
// IOCheck that follows it, and while InOutRes is not 0 every operation does
// nothing (Eof then answers true).
//
// Lines end at LF, CR LF or a lone CR; LF CR is two line ends. The byte 26
// (Ctrl-Z) ends the file wherever it stands, and so does the end of its
// first MaxTextFileBytes: what comes from outside is read within a bound,
// and far less than that is all a text the game reads can show (a picture
// row keeps 255 characters of its line).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/platform.h"
#include "runtime/short_string.h"

namespace rt {

constexpr uint64_t MaxTextFileBytes = uint64_t{1} << 20;

struct TextFile {
  enum class Mode : uint8_t { Closed, Input };

  ShortString Name;
  bool Assigned = false;
  Mode State = Mode::Closed;
  platform::FileHandle Handle = -1;
  size_t Position = 0;  // next unread byte of Buffer
  size_t Filled = 0;    // bytes of Buffer that hold file data
  bool AtEnd = false;   // the handle has no more bytes, or none are read
  uint64_t Taken = 0;   // bytes read from the handle so far
  char Buffer[256] = {};
};

void Assign(TextFile& file, const ShortString& name);
// Opens for reading only, and not while another program holds the file.
void Reset(TextFile& file);
bool Eof(TextFile& file);
// Reads up to the line end, keeping at most 255 characters; stops before it.
void Read(TextFile& file, ShortString& line);
// Skips the rest of the line and its line end.
void ReadLn(TextFile& file);
void Close(TextFile& file);

}  // namespace rt
