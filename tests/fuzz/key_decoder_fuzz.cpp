// The key decoder on arbitrary byte streams with arbitrary pauses.
//
// Checked on every input: no crash; only key records come out; nothing
// stays stuck (after a long pause nothing is held, and a key typed then
// arrives as itself); and a control string adds no keys and changes
// nothing after it: the stream with a string put between its halves gives
// exactly the keys of the stream without it.
//
// The input's first byte picks the string's kind and whether the decoder
// has the xterm description's keys; the rest is read in pairs: a byte for
// the terminal, and a byte that says how many milliseconds pass before the
// next one (0 to 127) and, in its top bit, whether the decoder is told
// that time passed with nothing waiting. Its first half comes before the
// string, the second after it, and the last third of the pairs' bytes
// (control bytes that would end a string taken out) is the string's body.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "console/terminal/input/key_decoder.h"

namespace {

// The decoder owns no memory: whatever it is fed, its size stays its own.
static_assert(std::is_trivially_destructible_v<con::TerminalReplies>);
static_assert(std::is_trivially_copyable_v<con::TerminalReplies>);

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

constexpr int64_t LongPause = 2 * con::KeyDecoder::StringPauseMs;

void Feed(con::KeyDecoder& decoder, const uint8_t* pairs, size_t size, int64_t& now,
          std::vector<con::InputRecord>& keys) {
  for (size_t at = 0; at + 1 < size; at += 2) {
    decoder.Add(pairs[at], now, keys);
    now += pairs[at + 1] & 0x7F;
    if (pairs[at + 1] & 0x80) decoder.Advance(now, keys);
  }
}

const con::TerminalKeys& XtermKeys() {
  static const con::TerminalKeys keys = con::TerminalKeys::Load("xterm-256color");
  return keys;
}

// The keys of: first half, a long pause, `string` (may be empty), second
// half, a long pause.
std::vector<con::InputRecord> Decode(const uint8_t* data, size_t size, bool with_keys, const std::string& string) {
  con::KeyDecoder decoder;
  if (with_keys) decoder.UseTerminalKeys(&XtermKeys());
  std::vector<con::InputRecord> keys;
  int64_t now = 0;
  size_t half = size / 4 * 2;
  Feed(decoder, data, half, now, keys);
  now += LongPause;
  decoder.Advance(now, keys);
  for (char c : string) decoder.Add(static_cast<uint8_t>(c), now, keys);
  Feed(decoder, data + half, size - half, now, keys);
  now += LongPause;
  decoder.Advance(now, keys);
  Expect(!decoder.Pending(), "bytes held after a long pause");
  // After a pause the decoder starts afresh: a letter is that letter.
  std::vector<con::InputRecord> after;
  decoder.Add('k', now, after);
  Expect(after.size() == 1 && after[0].KeyEvent.uChar == 'k', "a key after a pause is lost or changed");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr char Kinds[] = {']', 'P', '_', '^', 'X'};
  uint8_t mode = data[0];
  ++data, --size;
  bool with_keys = mode & 0x80;

  std::string body;
  for (size_t at = size - size / 3; at < size; ++at)
    if (data[at] != 0x1B && data[at] != 0x07 && data[at] != 0x18 && data[at] != 0x1A)
      body += static_cast<char>(data[at]);
  size -= size / 3;
  std::string string = std::string("\x1b") + Kinds[mode % 5] + body + ((mode & 0x40) ? "\x1b\\" : "\x18");

  std::vector<con::InputRecord> plain = Decode(data, size, with_keys, "");
  for (const con::InputRecord& key : plain) Expect(key.EventType == con::KEY_EVENT, "a record that is no key");
  Expect(Decode(data, size, with_keys, string) == plain, "a control string changed the keys");
  return 0;
}
