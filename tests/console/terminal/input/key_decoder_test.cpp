/*
 * Feeds KeyDecoder the bytes terminals send, each with a moment given in milliseconds, and checks
 * which key records come out and which replies are kept back. Time is only a number passed to Add
 * and Advance, so a pause is exact and no test sleeps. The usual path is a table of cases, a fresh
 * decoder for each row, its bytes added in order, then Advance to let waits run out, and the
 * records compared. A plain key after a sequence proves where the sequence ended. The last test
 * carries the records on through a memory console to ReadKey.
 */
#include "console/terminal/input/key_decoder.h"

#include <gtest/gtest.h>

#include "console/crt.h"
#include "console/memory_console.h"
#include "tests/support/key_records.h"

#include <string>
#include <vector>

namespace con {
namespace {

// The parts of a key record the tables compare. Whether the key went down is left out, so tests
// that expect releases compare whole InputRecords instead.
struct Key {
  uint16_t Vk, Scan;
  uint8_t Char;
  uint32_t State;
  friend bool operator==(const Key&, const Key&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Key& k) {
    // The character is printed as a number because a uint8_t would go out as a raw character, and
    // control codes such as 27 would garble the message. std::hex stays set on the stream, hence
    // the std::dec at the end.
    return os << "{vk " << k.Vk << ", scan " << k.Scan << ", char " << int(k.Char) << ", state 0x" << std::hex
              << k.State << std::dec << "}";
  }
};

// Builds a whole expected record; down = false makes the key-up that a terminal reports only when
// it sends key events.
InputRecord Record(uint16_t vk, uint16_t scan, uint8_t character, uint32_t state, bool down = true) {
  return down ? KeyPress(vk, scan, character, state) : KeyRelease(vk, scan, character, state);
}

// Reduces records to what the tables hold. A release among them fails the test here but is still
// added to the list, so the comparison that follows shows it too.
std::vector<Key> Keys(const std::vector<InputRecord>& records) {
  std::vector<Key> keys;
  for (auto& r : records) {
    EXPECT_TRUE(r.KeyEvent.bKeyDown);
    keys.push_back(
        {r.KeyEvent.wVirtualKeyCode, r.KeyEvent.wVirtualScanCode, r.KeyEvent.uChar, r.KeyEvent.dwControlKeyState});
  }
  return keys;
}

// Feeds each chunk as a separate read, 1 ms apart; `timeout` says a pause
// follows.
std::vector<Key> Decode(std::vector<std::string> chunks, bool timeout = false) {
  KeyDecoder decoder;
  std::vector<InputRecord> records;
  int64_t now = 0;
  for (auto& chunk : chunks) {
    // As unsigned char, a byte such as 0xE2 stays 226; where plain char is signed it would be
    // negative.
    for (unsigned char b : chunk) decoder.Add(b, now, records);
    // Advancing to the moment of the read itself lets no wait run out, so a lone ESC without
    // `timeout` gives no key yet.
    decoder.Advance(now, records);
    ++now;
  }
  // By now the clock is 1 ms past the last chunk, so this is 1001 ms after its bytes: well beyond
  // the 50 ms that a lone ESC waits.
  if (timeout) decoder.Advance(now + 1000, records);
  return Keys(records);
}

// The sequences do not say which Alt or Ctrl is held, and the tests expect the left one's bit.
// Even the right Ctrl key is expected as the left bit with ENHANCED_KEY.
constexpr uint32_t Shift = SHIFT_PRESSED, Alt = LEFT_ALT_PRESSED, Ctrl = LEFT_CTRL_PRESSED, Enh = ENHANCED_KEY,
                   Num = NUMLOCK_ON;

// The modifier number in a sequence is one more than a sum of Shift 1, Alt 2 and Ctrl 4: in "ESC [
// 1 ; 5 A" 5 - 1 = 4 is Ctrl, and in "ESC [ 15 ; 7 ~" 7 - 1 = 6 is Alt with Ctrl. With many
// parameters the second one alone counts. Rows that end in an ordinary letter check that a dropped
// sequence takes neither too few bytes, which would be typed, nor too many, which would swallow
// the letter.
TEST(KeyDecoder, SequencesGiveKeyRecords) {
  struct Case {
    const char* name;
    // One string for each read. A sequence or a UTF-8 character may be cut anywhere: the euro's
    // third byte comes in a read of its own and still gives the single character 0x80.
    std::vector<std::string> chunks;
    // Needed where the bytes so far could still go on, as "ESC [" could: only the pause turns it
    // into Alt+[, or drops a partial sequence.
    bool timeout;
    std::vector<Key> keys;
  } cases[] = {
      {"letter", {"a"}, false, {{'A', 30, 'a', 0}}},
      {"capital", {"M"}, false, {{'M', 50, 'M', Shift}}},
      {"digit", {"1"}, false, {{'1', 2, '1', 0}}},
      {"space", {" "}, false, {{32, 57, ' ', 0}}},
      {"shifted digit", {"!"}, false, {{'1', 2, '!', Shift}}},
      {"punctuation", {"/", "?"}, false, {{191, 53, '/', 0}, {191, 53, '?', Shift}}},
      {"enter", {"\r"}, false, {{13, 28, 13, 0}}},
      {"tab", {"\t"}, false, {{9, 15, 9, 0}}},
      {"backspace", {"\x7f"}, false, {{8, 14, 8, 0}}},
      {"ctrl+a", {"\x01"}, false, {{'A', 30, 1, Ctrl}}},
      {"lone escape after a pause", {"\x1b"}, true, {{27, 1, 27, 0}}},
      {"escape not yet", {"\x1b"}, false, {}},
      {"escape, escape: alt+escape", {"\x1b\x1b"}, true, {{27, 1, 27, Alt}}},
      {"alt+up as escape and up", {"\x1b\x1b[A"}, false, {{38, 72, 0, Alt | Enh}}},
      {"alt+x", {"\x1bx"}, false, {{'X', 45, 'x', Alt}}},
      {"alt+[ after a pause", {"\x1b["}, true, {{219, 26, '[', Alt}}},
      {"up", {"\x1b[A"}, false, {{38, 72, 0, Enh}}},
      {"down, application mode", {"\x1bOB"}, false, {{40, 80, 0, Enh}}},
      {"right", {"\x1b[C"}, false, {{39, 77, 0, Enh}}},
      {"left", {"\x1b[D"}, false, {{37, 75, 0, Enh}}},
      {"home", {"\x1b[H"}, false, {{36, 71, 0, Enh}}},
      {"end rxvt", {"\x1b[8~"}, false, {{35, 79, 0, Enh}}},
      {"insert", {"\x1b[2~"}, false, {{45, 82, 0, Enh}}},
      {"delete", {"\x1b[3~"}, false, {{46, 83, 0, Enh}}},
      {"page up", {"\x1b[5~"}, false, {{33, 73, 0, Enh}}},
      {"page down", {"\x1b[6~"}, false, {{34, 81, 0, Enh}}},
      {"F1", {"\x1bOP"}, false, {{112, 59, 0, 0}}},
      {"F4 vt", {"\x1b[14~"}, false, {{115, 62, 0, 0}}},
      {"F5", {"\x1b[15~"}, false, {{116, 63, 0, 0}}},
      {"F10", {"\x1b[21~"}, false, {{121, 68, 0, 0}}},
      {"F12", {"\x1b[24~"}, false, {{123, 88, 0, 0}}},
      {"ctrl+up", {"\x1b[1;5A"}, false, {{38, 72, 0, Ctrl | Enh}}},
      {"shift+F1", {"\x1b[1;2P"}, false, {{112, 59, 0, Shift}}},
      {"alt+ctrl+F5", {"\x1b[15;7~"}, false, {{116, 63, 0, Alt | Ctrl}}},
      {"shift+tab", {"\x1b[Z"}, false, {{9, 15, 9, Shift}}},
      {"keypad enter", {"\x1bOM"}, false, {{13, 28, 13, Enh}}},
      {"split across reads", {"\x1b", "[", "1;", "5", "C"}, false, {{39, 77, 0, Ctrl | Enh}}},
      {"utf-8 euro is 0x80", {"\xe2\x82", "\xac"}, false, {{0, 0, 0x80, 0}}},
      {"utf-8 e-acute is 0xE9", {"\xc3\xa9"}, false, {{0, 0, 0xE9, 0}}},
      {"utf-8 without a byte", {"\xe2\x98\x83x"}, false, {{'X', 45, 'x', 0}}},
      {"unknown csi dropped whole", {"\x1b[99~x"}, false, {{'X', 45, 'x', 0}}},
      {"unknown ss3 dropped", {"\x1bOzq"}, false, {{'Q', 16, 'q', 0}}},
      {"mode report consumed", {"\x1b[?2026;2$y"}, false, {}},
      {"device attributes consumed", {"\x1b[?62;22c"}, false, {}},
      {"broken csi keeps the next byte", {"\x1b[1\rq"}, false, {{13, 28, 13, 0}, {'Q', 16, 'q', 0}}},
      {"partial sequence dropped at pause", {"\x1b[1;"}, true, {}},
      {"overlong sequence dropped whole", {"\x1b[" + std::string(60, '1') + ";2~q"}, false, {{'Q', 16, 'q', 0}}},
      {"many parameters", {"\x1b[1;2;3;4;5;6;7A"}, false, {{38, 72, 0, Shift | Enh}}},
      // The keypad in application mode, and keys of other terminals.
      {"keypad slash", {"\x1bOo"}, false, {{111, 53, '/', Enh}}},
      {"keypad star", {"\x1bOj"}, false, {{106, 55, '*', 0}}},
      {"keypad minus and plus", {"\x1bOm\x1bOk"}, false, {{109, 74, '-', 0}, {107, 78, '+', 0}}},
      {"keypad 7 with num lock", {"\x1bOw"}, false, {{103, 71, '7', Num}}},
      {"keypad 5 without num lock", {"\x1b[E"}, false, {{12, 76, 0, 0}}},
      {"keypad 5, SS3 form", {"\x1bOE"}, false, {{12, 76, 0, 0}}},
      {"ctrl+keypad 5", {"\x1b[1;5E"}, false, {{12, 76, 0, Ctrl}}},
      {"linux console F1 and F5", {"\x1b[[A\x1b[[E"}, false, {{112, 59, 0, 0}, {116, 63, 0, 0}}},
      {"rxvt ctrl+F1", {"\x1b[11^"}, false, {{112, 59, 0, Ctrl}}},
      {"rxvt shift+home", {"\x1b[7$"}, false, {{36, 71, 0, Shift | Enh}}},
      {"rxvt shift+up", {"\x1b[a"}, false, {{38, 72, 0, Shift | Enh}}},
      {"rxvt ctrl+left", {"\x1bOd"}, false, {{37, 75, 0, Ctrl | Enh}}},
      {"old shift+F1", {"\x1bO2P"}, false, {{112, 59, 0, Shift}}},
      {"old shift+F1 with a 1", {"\x1bO1;2P"}, false, {{112, 59, 0, Shift}}},
      {"cursor report, late", {"\x1b[5;1R"}, false, {}},
      {"shift+F3 is no report", {"\x1b[1;2R"}, false, {{114, 61, 0, Shift}}},
      {"keyboard flags reply", {"\x1b[?15u"}, false, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.chunks, c.timeout), c.keys);
  }
}

// Garbage too long to be a key is dropped up to its end, or up to a pause:
// what comes after the pause is a key again.
TEST(KeyDecoder, APauseEndsAnOverlongSequence) {
  KeyDecoder decoder;
  std::vector<InputRecord> keys;
  // Forty digits with no final byte leave the decoder in the middle of a sequence it has already
  // given up as a key.
  for (unsigned char b : "\x1b[" + std::string(40, '1')) decoder.Add(b, 0, keys);
  decoder.Advance(100, keys);
  // The space matters: inside a CSI sequence it is a legal intermediate byte and the k a final
  // one, so without the pause both would be swallowed as the end of the garbage. The std::string
  // keeps the literal's closing zero byte from being fed as well.
  for (unsigned char b : std::string(" k")) decoder.Add(b, 100, keys);
  EXPECT_EQ(Keys(keys), (std::vector<Key>{{32, 57, ' ', 0}, {'K', 37, 'k', 0}}));
}

// The lone-Escape wait counts from when the ESC arrived, and bytes that
// came meanwhile are read before it ends: a split sequence is never Escape.
TEST(KeyDecoder, EscapeWaitsFromItsArrival) {
  struct Step {
    int64_t at;
    std::string bytes;  // empty: time passes with nothing waiting
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
  } cases[] = {
      {"escape alone, 50 ms on", {{0, "\x1b"}, {49, ""}, {50, ""}}, {{27, 1, 27, 0}}},
      {"escape alone, not yet at 49 ms", {{0, "\x1b"}, {49, ""}}, {}},
      {"the rest 40 ms later", {{0, "\x1b"}, {40, "[A"}}, {{38, 72, 0, Enh}}},
      {"the rest read late, while busy", {{0, "\x1b"}, {120, "[A"}}, {{38, 72, 0, Enh}}},
      {"escape, a pause, then x", {{0, "\x1b"}, {60, ""}, {61, "x"}}, {{27, 1, 27, 0}, {'X', 45, 'x', 0}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<InputRecord> keys;
    for (auto& step : c.steps) {
      // Add is called late with no Advance before it, as when the program was busy. The "[A" that
      // comes at 120 ms must still join the ESC from 0 ms, so Add may not end the wait merely
      // because 50 ms have passed.
      for (unsigned char b : step.bytes) decoder.Add(b, step.at, keys);
      // Time is moved on only by empty steps, so each row says exactly when the decoder gets a
      // chance to give up waiting.
      if (step.bytes.empty()) decoder.Advance(step.at, keys);
    }
    EXPECT_EQ(Keys(keys), c.keys);
  }
  KeyDecoder decoder;
  std::vector<InputRecord> keys;
  decoder.Add(0x1b, 7, keys);
  // The deadline is a moment on the caller's clock, not a length of time: an ESC that came at 7 is
  // due at 7 plus the wait.
  EXPECT_EQ(decoder.Deadline(), 7 + KeyDecoder::EscapeWaitMs);
}

TEST(KeyDecoder, TheBackgroundReplyIsReadNotTyped) {
  struct Case {
    std::string reply;
    double lightness;
  } cases[] = {
      {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", 1.0},
      {"\x1b]11;rgb:00/00/00\x07", 0.0},
      {"\x1b]11;rgb:8080/8080/8080\x1b\\", 0.5},
  };
  for (auto& c : cases) {
    KeyDecoder decoder;
    std::vector<InputRecord> keys;
    // The k follows with no pause, so it comes out as a key only if the terminator was consumed
    // whole; a backslash left over would show as a second key.
    for (unsigned char b : c.reply + "k") decoder.Add(b, 0, keys);
    EXPECT_EQ(Keys(keys), (std::vector<Key>{{'K', 37, 'k', 0}})) << c.reply;
    // 0x8080 of 0xffff is 32896 / 65535, about 0.502, so the comparison with 0.5 needs the
    // tolerance.
    EXPECT_NEAR(decoder.BackgroundLightness(), c.lightness, 0.01) << c.reply;
  }
}

TEST(KeyDecoder, RepliesAreReadNotTyped) {
  KeyDecoder decoder;
  std::vector<InputRecord> keys;
  int row, column;
  // The result must be checked before row and column are used: they are not initialised here, and
  // until a report has come the answer is false.
  EXPECT_FALSE(decoder.CursorReported(row, column));
  // The k sits between two replies to show that a key among them is neither lost nor held up.
  for (unsigned char b : std::string("\x1b[?2026;1$yk\x1b[12;40R\x1b[?1u\x1b[?62;22c")) decoder.Add(b, 0, keys);
  EXPECT_EQ(Keys(keys), (std::vector<Key>{{'K', 37, 'k', 0}}));
  ASSERT_TRUE(decoder.CursorReported(row, column));
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(decoder.SyncUpdateState(), 1);
  EXPECT_EQ(decoder.KeyboardFlags(), 1);
  EXPECT_TRUE(decoder.DeviceAttributesReported());
}

// Bytes at their moments; an empty step is time passing with nothing waiting.
struct Step {
  int64_t at;
  std::string bytes;
};
// Bytes are added before Advance at the same moment, so what arrives at a step can complete a held
// sequence before its wait is judged. The decoder belongs to the caller and keeps its state, so a
// test can call this again with later steps; only the records of this call are returned.
std::vector<Key> Play(KeyDecoder& decoder, const std::vector<Step>& steps) {
  std::vector<InputRecord> records;
  for (auto& step : steps) {
    for (unsigned char b : step.bytes) decoder.Add(b, step.at, records);
    decoder.Advance(step.at, records);
  }
  return Keys(records);
}

// Control strings run to their end however long they are, and nothing in
// them is a key; what follows them is.
TEST(KeyDecoder, ControlStringsNeverBecomeKeys) {
  const std::vector<Key> k = {{'K', 37, 'k', 0}};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
  } cases[] = {
      {"a long background reply, padded", {{0, "\x1b]11;rgb:ffff/ffff/ffff" + std::string(80, ' ') + "\x1b\\k"}}, k},
      {"a long reply whose last byte is ESC, then nothing",
       {{0, "\x1b]11;rgb:0/0/0" + std::string(70, ' ') + "\x1b"}, {5000, ""}},
       {}},
      {"split before its ST", {{0, "\x1b]11;rgb:0/0/0"}, {100, "\x1b"}, {200, "\\k"}}, k},
      {"DCS", {{0, "\x1bP1$r0;1m\x1b\\k"}}, k},
      {"APC", {{0, "\x1b_Ga=q,i=1; \x1b\\k"}}, k},
      {"PM", {{0, "\x1b^ a private message \x1b\\k"}}, k},
      {"SOS", {{0, "\x1bX start of string \x1b\\k"}}, k},
      {"OSC ended by BEL", {{0, "\x1b]0;title\x07k"}}, k},
      {"CAN abandons", {{0, "\x1b]52;c;YWJj\x18k"}}, k},
      {"an Escape before a string it abandons stays Escape",
       {{0, "\x1b\x1b]52;c;YWJj\x18k"}},
       {{27, 1, 27, 0}, {'K', 37, 'k', 0}}},
      {"SUB abandons", {{0, "\x1bPq#0;2;0;0;0\x1ak"}}, k},
      {"unterminated and long: given up after a pause",
       {{0, "\x1b]" + std::string(500, 'a')}, {500, "  "}, {1600, ""}, {1601, "k"}},
       k},
      {"a megabyte of body", {{0, "\x1b_" + std::string(1 << 20, ' ') + "\x1b\\k"}}, k},
      {"ESC inside ends it; a key follows", {{0, "\x1b]abc\x1b[Ak"}}, {{38, 72, 0, Enh}, {'K', 37, 'k', 0}}},
      {"Alt+] alone", {{0, "\x1b]"}, {60, ""}}, {{221, 27, ']', Alt}}},
      {"Alt+P alone", {{0, "\x1bP"}, {60, ""}}, {{'P', 25, 'P', Alt | Shift}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    EXPECT_EQ(Play(decoder, c.steps), c.keys);
  }
}

// While the start-up queries are outstanding, replies that come in pieces
// with pauses between (ssh, a busy terminal) are still replies.
TEST(KeyDecoder, RepliesInPiecesWhileQueriesAreOutstanding) {
  KeyDecoder decoder;
  // Must come before the first bytes, since it makes the decoder hold pieces longer than it would
  // for keys.
  decoder.ExpectReplies(0, 3000);
  // The cuts fall at awkward places: the ESC at 200, "[12;4" at 300 and "0R" at 400 are one cursor
  // report, row 12 and column 40, and the string's ESC and backslash come 100 ms apart. The space
  // at the end is the only thing typed.
  std::vector<Key> keys = Play(decoder, {{0, "\x1b[?2026;2"},
                                         {100, "$y"},
                                         {200, "\x1b"},
                                         {300, "[12;4"},
                                         {400, "0R"},
                                         {500, "\x1b]11;rgb:ffff/ff"},
                                         {600, "ff/ffff"},
                                         {700, "\x1b"},
                                         {800, "\\"},
                                         {900, "\x1b[?62"},
                                         {1000, ";22c"},
                                         {1100, " "}});
  EXPECT_EQ(keys, (std::vector<Key>{{32, 57, ' ', 0}}));
  int row, column;
  ASSERT_TRUE(decoder.CursorReported(row, column));
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(decoder.SyncUpdateState(), 2);
  EXPECT_NEAR(decoder.BackgroundLightness(), 1.0, 0.01);
  EXPECT_TRUE(decoder.DeviceAttributesReported());
  // The device attributes close the replies: Escape is on time again.
  EXPECT_EQ(Play(decoder, {{1200, "\x1b"}, {1250, ""}}), (std::vector<Key>{{27, 1, 27, 0}}));
}

// An Escape typed while replies are owed is never lost in them, and waits
// for them only while what is held can still become one, by its shape.
TEST(KeyDecoder, EscapeAmongTheReplies) {
  const Key escape{27, 1, 27, 0}, space{32, 57, ' ', 0};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
  } cases[] = {
      {"Escape, then the replies at once", {{0, "\x1b\x1b[?2026;2$y\x1b[1;1R\x1b[?62;22c"}}, {escape}},
      {"Escape, then the replies 400 ms later", {{0, "\x1b"}, {400, "\x1b[?2026;2$y\x1b[?62;22c"}}, {escape}},
      {"Escape, then the background's string",
       {{0, "\x1b"}, {100, "\x1b]11;rgb:0/0/0\x1b\\"}, {200, " "}},
       {escape, space}},
      {"the background's string cut after its ESC, the rest 100 ms later",
       {{0, "\x1b"}, {100, "]11;rgb:0/0/0\x1b\\"}, {200, " "}},
       {space}},
      {"Escape between two replies", {{0, "\x1b[?2026;2$y"}, {50, "\x1b"}, {300, "\x1b[12;40R\x1b[?62;22c"}}, {escape}},
      {"no reply comes: Escape once a lone Escape's pause is over", {{0, "\x1b"}, {499, ""}, {500, ""}}, {escape}},
      {"garbage no reply looks like is not waited for", {{0, "\x1b[1;2;3"}, {60, ""}, {100, " "}}, {space}},
      {"nor a number longer than any reply's", {{0, "\x1b[1111111111111111"}, {60, ""}, {300, " "}}, {space}},
      {"nor a CSI with letters", {{0, "\x1b[=5"}, {60, ""}, {100, " "}}, {space}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    decoder.ExpectReplies(0, 3000);
    EXPECT_EQ(Play(decoder, c.steps), c.keys);
  }
  // An Escape that came before the questions went out is no answer's start:
  // Escape by 50 ms, as ever.
  KeyDecoder decoder;
  EXPECT_EQ(Play(decoder, {{0, "\x1b"}}), std::vector<Key>{});
  // Called after the ESC was added, on purpose: the longer wait may not reach back to it. It falls
  // due at 50, counted from its arrival at 0 and not from this call at 10.
  decoder.ExpectReplies(10, 3000);
  EXPECT_EQ(Play(decoder, {{50, ""}}), std::vector<Key>{escape});
}

// During play only the answer to the device-attributes question after a
// frame is owed: it is read in pieces, and only what can still become it
// waits; a lone Escape waits a shorter while than among the start-up
// replies.
TEST(KeyDecoder, TheAnswerOwedDuringPlay) {
  const Key escape{27, 1, 27, 0}, space{32, 57, ' ', 0};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
    uint32_t answers;
  } cases[] = {
      {"the answer in pieces", {{0, "\x1b"}, {100, "[?6"}, {300, "2;22"}, {500, "c"}, {600, " "}}, {space}, 1},
      {"a lone Escape: Escape once its shorter pause is over",
       {{0, "\x1b"}, {KeyDecoder::LoneEscapeAnswerPauseMs - 1, ""}, {KeyDecoder::LoneEscapeAnswerPauseMs, ""}},
       {escape},
       0},
      {"a cursor report's shape is not owed", {{0, "\x1b[12;4"}, {60, ""}, {100, " "}}, {space}, 0},
      {"a lone Escape, then past its own wait a byte no answer goes on with: Escape and that key",
       {{0, "\x1b"}, {KeyDecoder::EscapeWaitMs, " "}},
       {escape, space},
       0},
      {"an Escape and a key at once: Alt and the key", {{0, "\x1b "}}, {{32, 57, ' ', LEFT_ALT_PRESSED}}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    decoder.ExpectDeviceAttributes(0, 3000);
    EXPECT_EQ(Play(decoder, c.steps), c.keys);
    // Answers are counted, not just noted, so one that arrives in four pieces must add exactly
    // one, and an Escape or a stray sequence none.
    EXPECT_EQ(decoder.DeviceAttributesAnswers(), c.answers);
  }
}

// Terminals whose description names keys with a reply's first bytes (the
// c100's Shift+Down is "ESC [", the vi50's F6 "ESC ]"): the replies are
// still replies, and the keys still arrive when nothing follows them.
TEST(KeyDecoder, RepliesWinOverKeysOfTheSameShape) {
  struct Case {
    const char* terminal;
    // Rows that start at 5000 lie past the time allowed for replies, so there the same first bytes
    // are read as the terminal's own key.
    std::vector<Step> steps;
    std::vector<Key> keys;
  } cases[] = {
      {"c100", {{0, "\x1b[?2026;1$y\x1b[3;7R\x1b[?1;2c"}}, {}},
      {"c100", {{5000, "\x1b["}, {5060, ""}}, {{40, 80, 0, Shift | Enh}}},
      {"c100", {{5000, "\x1b[x"}}, {{40, 80, 0, Shift | Enh}, {'X', 45, 'x', 0}}},
      {"ex155", {{0, "\x1b[?62;22c"}}, {}},
      {"ex155", {{5000, "\x1b["}, {5060, ""}}, {{9, 15, 9, Shift}}},
      {"vi50", {{0, "\x1b]11;rgb:0/0/0\x07\x1b[?62c"}}, {}},
      {"vi50", {{5000, "\x1b]"}, {5060, ""}}, {{117, 64, 0, 0}}},
  };
  for (auto& c : cases) {
    // The start time is added because a terminal has several rows: at 0 its replies, at 5000 its
    // keys.
    SCOPED_TRACE(std::string(c.terminal) + " at " + std::to_string(c.steps[0].at));
    TerminalKeys keys = TerminalKeys::Load(c.terminal);
    // The descriptions come from the machine that runs the test. Without them this stops the whole
    // test, since the later rows would fail only for want of the key names.
    ASSERT_FALSE(keys.Entries().empty()) << "install ncurses-term";
    KeyDecoder decoder;
    // The decoder gets a pointer, so `keys` is declared first and is destroyed after it.
    decoder.UseTerminalKeys(&keys);
    decoder.ExpectReplies(0, 3000);
    EXPECT_EQ(Play(decoder, c.steps), c.keys);
  }
}

// The kitty keyboard protocol: every key an event, as the console makes it.
TEST(KeyDecoder, KittyKeyEvents) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<InputRecord> records;
  } cases[] = {
      {"escape at once", "\x1b[27u", {Record(27, 1, 27, 0)}},
      {"a press, a repeat, a release",
       "\x1b[97u\x1b[97;1:2u\x1b[97;1:3u",
       {Record('A', 30, 'a', 0), Record('A', 30, 'a', 0), Record('A', 30, 'a', 0, false)}},
      {"shift+a", "\x1b[97;2u", {Record('A', 30, 'A', Shift)}},
      {"shift+1 with its alternate", "\x1b[49:33;2u", {Record('1', 2, '!', Shift)}},
      {"caps lock", "\x1b[97;65u", {Record('A', 30, 'A', Shift | CAPSLOCK_ON)}},
      {"ctrl+c", "\x1b[99;5u", {Record('C', 46, 3, Ctrl)}},
      {"ctrl+tab", "\x1b[9;5u", {Record(9, 15, 0, Ctrl)}},
      {"alt+escape", "\x1b[27;3u", {Record(27, 1, 27, Alt)}},
      {"shift alone, down and up",
       "\x1b[57441;2u\x1b[57441;1:3u",
       {Record(16, 42, 0, Shift), Record(16, 42, 0, 0, false)}},
      {"right ctrl alone", "\x1b[57448;5u", {Record(17, 29, 0, Ctrl | Enh)}},
      {"keypad 6 with num lock", "\x1b[57405;129u", {Record(102, 77, '6', Num)}},
      {"keypad left without it", "\x1b[57417u", {Record(37, 75, 0, 0)}},
      {"keypad enter", "\x1b[57414u", {Record(13, 28, 13, Enh)}},
      {"ctrl+keypad star", "\x1b[57411;5u", {Record(106, 55, 0, Ctrl)}},
      {"up, released", "\x1b[1;1:3A", {Record(38, 72, 0, Enh, false)}},
      {"F3", "\x1b[13~", {Record(114, 61, 0, 0)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<InputRecord> records;
    // No Advance follows: each event must give its record at its final byte, and Escape too, with
    // no wait to tell it from a sequence.
    for (unsigned char b : c.bytes) decoder.Add(b, 0, records);
    EXPECT_EQ(records, c.records);
  }
}

// Through the console layer: the bytes ReadKey gives for keys no legacy
// terminal could send, and Alt+keypad composition (Alt held, keypad 6 and
// 5, Alt released).
TEST(KeyDecoder, EveryRemappedKeyIsReachable) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> read;
  } cases[] = {
      {"keypad enter, legacy", "\x1bOM", {0, 28}},
      {"keypad slash, legacy", "\x1bOo", {0, 53}},
      {"keypad 5, legacy", "\x1b[E", {0, 76}},
      {"ctrl+keypad 5, legacy", "\x1b[1;5E", {0, 143}},
      {"alt+escape, legacy", "\x1b\x1b", {0, 1}},
      {"ctrl+tab", "\x1b[9;5u", {0, 148}},
      {"ctrl+keypad slash star minus plus",
       "\x1b[57410;5u\x1b[57411;5u\x1b[57412;5u\x1b[57413;5u",
       {0, 149, 0, 150, 0, 142, 0, 78}},
      {"alt+escape", "\x1b[27;3u", {0, 1}},
      {"alt+keypad 6 5",
       "\x1b[57443;3u\x1b[57405;131u\x1b[57405;131:3u\x1b[57404;131u\x1b[57404;131:3u\x1b[57443;1:3u",
       {65}},
      {"escape at once, then its release", "\x1b[27u\x1b[27;1:3u", {27}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<InputRecord> records;
    for (unsigned char b : c.bytes) decoder.Add(b, 0, records);
    // Ends any wait still open: the legacy "ESC ESC" becomes Alt+Escape only when nothing follows
    // it.
    decoder.Advance(1000, records);
    MemoryConsole console(20, 5);
    // KeyPressed and ReadKey take no console argument, so this has to come before them.
    CrtStartUp(console);
    for (const InputRecord& record : records) console.QueueInput(record);
    // ReadKey gives one number at a time, so the loop gets both halves of a pair only because
    // KeyPressed still holds between the 0 and its code.
    std::vector<int> read;
    while (KeyPressed()) read.push_back(ReadKey());
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
}  // namespace con
