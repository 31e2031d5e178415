/*
 * Recognises the terminal's replies among finished sequences and stores their values in
 * TerminalReplies. ReadReply tries the parsers in turn, and its result tells the key decoder
 * whether to drop the sequence or look for a key; the background colour comes by the separate
 * command path. AnswerCounter works apart from both, on raw bytes, with its own small state
 * machine.
 */
#include "console/terminal/input/terminal_replies.h"

namespace con {

std::optional<CursorPosition> ParseCursorPosition(const SequenceParameters& p, uint8_t final) {
  if (final != 'R' || p.Marker != 0) return std::nullopt;
  // Row 1 with a column of 2 or more is always read as the key: "CSI 1 ; 5 R" gives no position,
  // "CSI 2 ; 5 R" does.
  if (p.Count >= 2 && p.Get(0) == 1 && p.Get(1) >= 2) return std::nullopt;  // a modified F3
  return CursorPosition{p.Get(0, 0, 0), p.Get(1, 0, 0)};
}

std::optional<ModeReport> ParseModeReport(const SequenceParameters& p, uint8_t final) {
  if (final != 'y' || p.Marker != '?' || p.Intermediate != '$') return std::nullopt;
  return ModeReport{p.Get(0, 0, 0), p.Get(1, 0, 0)};
}

std::optional<int> ParseKeyboardFlags(const SequenceParameters& p, uint8_t final) {
  if (final != 'u' || p.Marker != '?') return std::nullopt;
  return p.Get(0, 0, 0);
}

bool ParseDeviceAttributes(const SequenceParameters& p, uint8_t final) { return final == 'c' && p.Marker == '?'; }

std::optional<double> ParseBackgroundColour(std::string_view body) {
  static constexpr std::string_view Prefix = "11;rgb:";
  if (body.substr(0, Prefix.size()) != Prefix) return std::nullopt;
  body.remove_prefix(Prefix.size());
  double parts[3];
  for (double& part : parts) {
    size_t end = body.find('/');
    std::string_view digits = body.substr(0, end);
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    // Scaled by the largest value of that many digits, so "f" (15/15) and "ffff" (65535/65535) are
    // both 1, and "80" is 128/255, about 0.5.
    part = value / static_cast<double>((1u << (4 * digits.size())) - 1);
    body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
  }
  return 0.2126 * parts[0] + 0.7152 * parts[1] + 0.0722 * parts[2];
}

bool ReadReply(const SequenceParameters& p, uint8_t final, TerminalReplies& replies) {
  if (auto mode = ParseModeReport(p, final)) {
    if (mode->Mode == 2026) replies.SyncUpdateState = mode->State;
  } else if (auto flags = ParseKeyboardFlags(p, final)) {
    replies.KeyboardFlags = *flags;
  } else if (ParseDeviceAttributes(p, final)) {
    ++replies.DeviceAttributes;
  } else if (auto cursor = ParseCursorPosition(p, final)) {
    replies.CursorRow = cursor->Row;
    replies.CursorColumn = cursor->Column;
    return true;
  }
  // Covers the marked replies recorded above as well as unrecognised ones; a cursor report has no
  // marker and so returns true itself.
  return p.Marker != 0;
}

void ReadOperatingSystemCommand(std::string_view body, TerminalReplies& replies) {
  if (auto lightness = ParseBackgroundColour(body)) replies.BackgroundLightness = *lightness;
}

// The shape ParseDeviceAttributes reads: after "ESC [ ?", digits and ';'
// up to the final 'c'. Any other byte ends the answer unread; an ESC starts
// the next.
int AnswerCounter::Count(const char* bytes, size_t length) {
  int answers = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = bytes[i];
    Stage next = c == '\x1b' ? Stage::Escape : Stage::Ground;
    switch (stage_) {
      case Stage::Ground: break;
      case Stage::Escape:
        if (c == '[') next = Stage::Introducer;
        break;
      case Stage::Introducer:
        if (c == '?') next = Stage::Parameters;
        break;
      case Stage::Parameters:
        if ((c >= '0' && c <= '9') || c == ';') next = Stage::Parameters;
        // The stage outlives the call, so an answer split as "ESC [ ? 6" and "2 c" counts 0, then
        // 1. Afterwards `next` is Ground, ready for another.
        if (c == 'c') ++answers;
        break;
    }
    stage_ = next;
  }
  return answers;
}

}  // namespace con
