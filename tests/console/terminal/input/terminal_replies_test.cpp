// The terminal's replies, each read by its own parser: a reply is known by
// its shape, and a key of the same shape is left to the keys.
#include "console/terminal/input/terminal_replies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <string>

namespace con {
namespace {

// A complete CSI sequence, "ESC [" and the final byte included.
bool ReplyOf(const std::string& sequence, TerminalReplies& replies) {
  // The text is viewed as unsigned bytes because the parameter parser and ReadReply work on
  // uint8_t; nothing is copied, so the view lasts only as long as the string.
  auto bytes = reinterpret_cast<const uint8_t*>(sequence.data());
  // Skips the two bytes of "ESC [" and leaves out the final byte, hence size minus 3: "\x1b[?15u"
  // is 6 bytes long and the parser is given the 3 bytes "?15". A sequence must have at least 3
  // bytes, or the unsigned subtraction wraps.
  SequenceParameters p(bytes + 2, sequence.size() - 3);
  // Parameters that do not parse stop here, so ReadReply is not called and the replies keep what
  // they held.
  return p.Valid && ReadReply(p, bytes[sequence.size() - 1], replies);
}

// Each case checks the return value and also the fields that must stay untouched: row and column
// 0, sync and flags -1 stand for nothing reported. A sequence can be a reply and still record
// nothing, as with mode 1049.
TEST(TerminalReplies, EachKindIsRecognisedByItsShape) {
  struct Case {
    const char* name;
    std::string sequence;
    bool reply;
    int row, column, sync, flags;
    bool attributes;
  } cases[] = {
      {"cursor position", "\x1b[12;40R", true, 12, 40, -1, -1, false},
      {"modified F3 is a key", "\x1b[1;2R", false, 0, 0, -1, -1, false},
      {"row 1 unmodified is a position", "\x1b[1;1R", true, 1, 1, -1, -1, false},
      {"synchronized output mode", "\x1b[?2026;2$y", true, 0, 0, 2, -1, false},
      {"another mode: a reply, not recorded", "\x1b[?1049;1$y", true, 0, 0, -1, -1, false},
      {"keyboard flags", "\x1b[?15u", true, 0, 0, -1, 15, false},
      {"device attributes", "\x1b[?62;22c", true, 0, 0, -1, -1, true},
      {"an unknown private reply", "\x1b[?5n", true, 0, 0, -1, -1, false},
      {"a kitty key is no reply", "\x1b[97u", false, 0, 0, -1, -1, false},
      {"an arrow is no reply", "\x1b[1;5A", false, 0, 0, -1, -1, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a value recorded by one sequence cannot satisfy the next.
    TerminalReplies replies;
    EXPECT_EQ(ReplyOf(c.sequence, replies), c.reply);
    EXPECT_EQ(replies.CursorRow, c.row);
    EXPECT_EQ(replies.CursorColumn, c.column);
    EXPECT_EQ(replies.SyncUpdateState, c.sync);
    EXPECT_EQ(replies.KeyboardFlags, c.flags);
    EXPECT_EQ(replies.DeviceAttributes > 0, c.attributes);
  }
}

// Each channel is scaled by the largest value of its own digit count, so f, ff and ffff all give
// 1. The channels are then weighted, red 0.2126 and green 0.7152, without a gamma step: 8080 in
// all three gives 0x8080 / 0xffff, about 0.502.
TEST(TerminalReplies, BackgroundColourInEveryDigitCount) {
  struct Case {
    const char* body;
    double lightness;  // -1: not a background reply
  } cases[] = {
      {"11;rgb:ffff/ffff/ffff", 1.0}, {"11;rgb:0/0/0", 0.0},          {"11;rgb:f/f/f", 1.0},
      {"11;rgb:ff/00/00", 0.2126},    {"11;rgb:000/fff/000", 0.7152}, {"11;rgb:8080/8080/8080", 0.502},
      {"11;rgb:FF/FF/FF", 1.0},       {"11;rgb:12345/0/0", -1},       {"11;rgb:ff/ff", -1},
      {"11;rgb:gg/00/00", -1},        {"10;rgb:ff/ff/ff", -1},        {"11;?", -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.body);
    TerminalReplies replies;
    // The body is passed without its introducer and terminator. A body that is refused leaves the
    // lightness at -1.
    ReadOperatingSystemCommand(c.body, replies);
    EXPECT_NEAR(replies.BackgroundLightness, c.lightness, 0.001);
  }
}

// The answers counted while the terminal is given back: whole, in pieces
// of any size, among keys and other replies.
TEST(AnswerCounter, CountsDeviceAttributesAnswersInAnyPieces) {
  struct Case {
    const char* what;
    std::string bytes;
    int answers;
  } cases[] = {
      {"one answer", "\x1b[?62;22c", 1},
      {"two, keys between", "a\x1b[?1;2cx\x1b[A\x1b[?6c", 2},
      {"an ESC twice before it", "\x1b\x1b[?1c", 1},
      {"not private: no answer", "\x1b[1c", 0},
      {"another reply", "\x1b[?2026;2$y\x1b[12;40R", 0},
      {"cut by a key", "\x1b[?1;x2c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole text at once, then single bytes, then threes, so that a sequence is split at
    // different places, even between ESC and "[".
    for (size_t piece : {c.bytes.size(), size_t{1}, size_t{3}}) {
      // One counter lives through all pieces of a text, since it must remember a sequence begun in
      // an earlier piece; a new one starts for each piece size.
      AnswerCounter counter;
      int answers = 0;
      // The last piece may be shorter, hence the min when counting: the 4 bytes of "\x1b[1c" go in
      // as 3 and 1.
      for (size_t at = 0; at < c.bytes.size(); at += piece)
        answers += counter.Count(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(answers, c.answers) << "in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace con
