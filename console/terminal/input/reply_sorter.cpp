/*
 * Splits a byte stream into whole units (a plain byte, an escape sequence or a control string) and
 * sorts them into typed, reply or answer. Add moves stage_ byte by byte and returns an empty Unit
 * until one is complete; Flush ends whatever is still held. Both finish through Complete, which
 * goes back to Ground for the next unit.
 */
#include "console/terminal/input/reply_sorter.h"

namespace con {

namespace {

constexpr char Esc = '\x1b';

bool OpensString(char byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'; }
bool IsFinal(char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

// Overflow makes any unit a Reply: its last held byte is not the real final one, so a kind read
// from it means nothing.
ReplySorter::Unit ReplySorter::Complete(Kind kind) {
  Unit unit{overflowed_ ? Kind::Reply : kind, held_, length_};
  stage_ = Stage::Ground;
  length_ = 0;
  overflowed_ = false;
  return unit;
}

// A CSI sequence held whole: "ESC [", parameters, intermediates, final.
ReplySorter::Kind ReplySorter::SequenceKind() const {
  char marker = length_ > 2 ? held_[2] : 0;
  char final = held_[length_ - 1];
  bool is_private = marker == '?' || marker == '>' || marker == '<' || marker == '=';
  // Tested before is_private, which also covers '?': "ESC [ ? 6 c" is an Answer, "ESC [ > 0 c" a
  // Reply.
  if (final == 'c' && marker == '?') return Kind::Answer;
  // Private replies (and mouse reports), the keyboard protocol's key
  // reports, cursor position and mode reports.
  if (is_private || final == 'u' || final == 'R' || final == 'y') return Kind::Reply;
  return Kind::Typed;
}

ReplySorter::Unit ReplySorter::Add(char byte) {
  if (stage_ == Stage::Ground && byte != Esc) {
    held_[0] = byte;
    length_ = 1;
    return Complete(Kind::Typed);
  }
  // A full buffer drops bytes while the stages go on, so the unit's end is still found.
  if (length_ < MaxHeld)
    held_[length_++] = byte;
  else
    overflowed_ = true;
  switch (stage_) {
    case Stage::Ground: stage_ = Stage::Escape; return {};
    case Stage::Escape:
      if (byte == '[') {
        stage_ = Stage::Sequence;
      } else if (byte == 'O') {
        stage_ = Stage::ThreeByte;
      } else if (OpensString(byte)) {
        stage_ = Stage::String;
      } else {
        return Complete(Kind::Typed);  // Alt and a key, or Escape twice
      }
      return {};
    case Stage::Sequence: return IsFinal(byte) ? Complete(SequenceKind()) : Unit{};
    case Stage::ThreeByte: return Complete(Kind::Typed);
    case Stage::String:
      if (byte == '\x07') return Complete(Kind::Reply);
      if (byte == Esc) stage_ = Stage::StringEscape;
      return {};
    case Stage::StringEscape:
      if (byte == '\\') return Complete(Kind::Reply);
      // A second ESC may itself begin the terminator, so "ESC ESC \" still ends the string.
      stage_ = byte == Esc ? Stage::StringEscape : Stage::String;
      return {};
  }
  return {};
}

// ESC alone or "ESC O" can be keys and counts as typed; an unfinished sequence or string is a
// Reply.
ReplySorter::Unit ReplySorter::Flush() {
  if (stage_ == Stage::Ground) return {};
  bool typed = stage_ == Stage::Escape || stage_ == Stage::ThreeByte;
  return Complete(typed ? Kind::Typed : Kind::Reply);
}

}  // namespace con
