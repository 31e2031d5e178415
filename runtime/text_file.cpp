/*
 * Reads text one byte at a time through a 256-byte buffer. Assign and then Reset prepare the file;
 * Eof, Read and ReadLn see the data through Peek, which has Fill load the next block once the
 * buffer is used up. Read leaves the line end unread, so ReadLn has to follow before the next line
 * can be read.
 */
#include "runtime/text_file.h"

#include <cstring>

#include "runtime/guards.h"
#include "runtime/platform.h"

namespace rt {

namespace {

constexpr char CtrlZ = 26;

bool Usable(TextFile& file) {
  if (InOutRes != 0) return false;
  if (file.State != TextFile::Mode::Input) {
    InOutRes = 103;
    return false;
  }
  return true;
}

// Makes the next byte available; false at the end of the data.
bool Fill(TextFile& file) {
  if (file.Position < file.Filled) return true;
  if (file.AtEnd) return false;
  size_t count = 0, wanted = sizeof file.Buffer;
  // Near the limit the request shrinks: with 100 bytes left it is 100, and with none left the
  // handle is not read, count stays 0 and AtEnd is set.
  if (MaxTextFileBytes - file.Taken < wanted) wanted = static_cast<size_t>(MaxTextFileBytes - file.Taken);
  uint16_t result = wanted == 0 ? 0 : platform::ReadBytes(file.Handle, file.Buffer, wanted, count);
  if (result != 0) {
    InOutRes = result;
    return false;
  }
  file.Position = 0;
  file.Filled = count;
  file.Taken += count;
  if (count == 0) file.AtEnd = true;
  return count > 0;
}

// The next byte, or -1 at the end of the file (Ctrl-Z included).
int Peek(TextFile& file) {
  if (!Fill(file)) return -1;
  char c = file.Buffer[file.Position];
  // The cast keeps byte 255 apart from -1 where char is signed. Ctrl-Z is not consumed, so later
  // calls stop at it too.
  return c == CtrlZ ? -1 : static_cast<unsigned char>(c);
}

}  // namespace

void Assign(TextFile& file, const ShortString& name) {
  file = TextFile{};
  file.Name = name;
  file.Assigned = true;
}

void Reset(TextFile& file) {
  if (InOutRes != 0) return;
  if (!file.Assigned) {
    InOutRes = 102;
    return;
  }
  if (file.State != TextFile::Mode::Closed) Close(file);
  char path[ShortString::MaxLength + 1];
  std::memcpy(path, file.Name.Chars, file.Name.Length);
  path[file.Name.Length] = '\0';

  platform::FileHandle handle;
  uint16_t result = platform::OpenForReading(path, handle);
  if (result != 0) {
    InOutRes = result;
    return;
  }
  file.Handle = handle;
  file.State = TextFile::Mode::Input;
  file.Position = file.Filled = 0;
  file.AtEnd = false;
  file.Taken = 0;
}

bool Eof(TextFile& file) {
  if (!Usable(file)) return true;
  return Peek(file) < 0;
}

void Read(TextFile& file, ShortString& line) {
  line.Length = 0;
  if (!Usable(file)) return;
  for (;;) {
    int c = Peek(file);
    if (c < 0 || c == '\n' || c == '\r') return;
    if (line.Length == ShortString::MaxLength) return;
    line.Chars[line.Length++] = static_cast<char>(c);
    ++file.Position;
  }
}

void ReadLn(TextFile& file) {
  if (!Usable(file)) return;
  for (;;) {
    int c = Peek(file);
    if (c < 0) return;
    ++file.Position;
    if (c == '\n') return;
    if (c == '\r') {
      // Position is already past the CR, so this Peek can refill the buffer when the LF starts the
      // next block.
      if (Peek(file) == '\n') ++file.Position;
      return;
    }
  }
}

void Close(TextFile& file) {
  if (InOutRes != 0) return;
  if (file.State != TextFile::Mode::Input) {
    InOutRes = 103;
    return;
  }
  uint16_t result = platform::CloseFile(file.Handle);
  // The handle is given up even when closing failed, so it is not closed twice.
  file.Handle = -1;
  file.State = TextFile::Mode::Closed;
  if (result != 0) InOutRes = result;
}

}  // namespace rt
