// The key decoder on arbitrary byte streams with arbitrary pauses: no
// crash, only key presses come out, and nothing stays stuck: after a pause
// nothing is held, and a key typed then arrives as itself.
//
// The input is read in pairs: a byte for the terminal, and a byte that says
// how many milliseconds pass before the next one (0 to 127) and, in its top
// bit, whether the decoder is told that time passed with nothing waiting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace {

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  con::KeyDecoder decoder;
  std::vector<con::InputRecord> keys;
  int64_t now = 0;
  for (size_t at = 0; at + 1 < size; at += 2) {
    decoder.Add(data[at], now, keys);
    now += data[at + 1] & 0x7F;
    if (data[at + 1] & 0x80) decoder.Advance(now, keys);
  }
  now += con::KeyDecoder::EscapeWaitMs;
  decoder.Advance(now, keys);
  Expect(!decoder.Pending(), "bytes held after a pause");
  for (const con::InputRecord& key : keys) Expect(key.EventType == con::KEY_EVENT, "a record that is no key");

  // After a pause the decoder starts afresh: a letter is that letter.
  keys.clear();
  decoder.Add('k', now, keys);
  Expect(keys.size() == 1 && keys[0].KeyEvent.uChar == 'k', "a key after a pause is lost or changed");
  return 0;
}
