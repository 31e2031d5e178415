/*
 * Gathers output in a stream's buffer and passes it to the stream's Flush routine when the buffer
 * is full, or at a statement's end if the stream asks for that. OpenStdOut gives StdOut its
 * routine, so it comes before any output.
 */
#include "runtime/text_out.h"

#include "runtime/guards.h"
#include "runtime/platform.h"

namespace rt {

TextOut StdOut;

void FlushStream(TextOut& stream) {
  if (stream.Count == 0 || stream.Flush == nullptr) return;
  stream.Flush(stream);
}

void Put(TextOut& stream, char byte) {
  if (InOutRes != 0) return;
  if (stream.Count == TextOut::BufferSize) FlushStream(stream);
  stream.Buffer[stream.Count++] = byte;
}

void Put(TextOut& stream, std::string_view bytes) {
  for (char byte : bytes) Put(stream, byte);
}

void PutInteger(TextOut& stream, int64_t value) {
  char digits[24];
  int n = 0;
  // Negating as unsigned also handles the lowest value, whose magnitude 2^63 does not fit in
  // int64_t.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) Put(stream, '-');
  while (n > 0) Put(stream, digits[--n]);
}

void PutLineEnd(TextOut& stream) { Put(stream, "\r\n"); }

void EndStatement(TextOut& stream) {
  if (stream.FlushPerStatement) FlushStream(stream);
}

// Plain writes to the standard output handle; a short write is 101, a
// failing one its I/O result.
static void WriteToStdOut(TextOut& stream) {
  size_t written = 0;
  uint16_t result = platform::WriteStdOut(stream.Buffer, stream.Count, written);
  if (result == 0 && written < stream.Count) result = 101;
  if (result != 0) InOutRes = result;
  // Emptied after a failure too, so the same bytes are not written again.
  stream.Count = 0;
}

void OpenStdOut() {
  StdOut.Flush = WriteToStdOut;
  StdOut.FlushPerStatement = platform::StdOutIsCharacterDevice();
  StdOut.Count = 0;
}

}  // namespace rt
