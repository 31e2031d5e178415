// The terminal's replies to the console's queries, read from the input
// stream where they arrive among the keys. Each kind of reply has a parser
// of its own that returns its value, or nothing when the sequence is not
// that reply; ReadReply tries them all and records what it finds, so the
// key path never sees a reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/terminal/input/sequence_parameters.h"

namespace con {

// What the terminal has replied so far.
struct TerminalReplies {
  int CursorRow = 0, CursorColumn = 0;  // 1-based; 0 until a report came
  int SyncUpdateState = -1;             // the answer to "CSI ? 2026 $ p"; -1 none
  int KeyboardFlags = -1;               // the answer to "CSI ? u"; -1 none
  uint32_t DeviceAttributes = 0;        // how many primary device attributes came
  double BackgroundLightness = -1;      // 0 (black) to 1 (white); -1 none
};

struct CursorPosition {
  int Row, Column;
};
struct ModeReport {
  int Mode, State;
};

// "CSI row ; column R". "CSI 1 ; m R" with a modifier m is no report but a
// modified F3, which xterm sends in the same shape.
std::optional<CursorPosition> ParseCursorPosition(const SequenceParameters& p, uint8_t final);
// "CSI ? mode ; state $ y", a private mode's state.
std::optional<ModeReport> ParseModeReport(const SequenceParameters& p, uint8_t final);
// "CSI ? flags u": the kitty keyboard protocol's flags.
std::optional<int> ParseKeyboardFlags(const SequenceParameters& p, uint8_t final);
// "CSI ? ... c": the primary device attributes.
bool ParseDeviceAttributes(const SequenceParameters& p, uint8_t final);
// The body of "OSC 11 ; rgb:R/G/B", each part one to four hex digits:
// the background's lightness (relative luminance, 0 to 1).
std::optional<double> ParseBackgroundColour(std::string_view body);

// Whether a complete CSI sequence is a reply; when it is, what it says is
// recorded. Every sequence with a private marker is a reply, recognised
// or not: no key has one.
bool ReadReply(const SequenceParameters& p, uint8_t final, TerminalReplies& replies);
// An operating-system command's body (after "ESC ]", before its
// terminator) is always a reply; what it says is recorded.
void ReadOperatingSystemCommand(std::string_view body, TerminalReplies& replies);

// Counts the device-attributes answers ("ESC [ ? parameters c") in bytes
// that arrive in pieces, without decoding keys: for the waits that read
// the terminal while it is being given back, in a signal's handler
// (terminal_modes.h). It allocates nothing and keeps only its stage.
class AnswerCounter {
 public:
  int Count(const char* bytes, size_t length);

 private:
  enum class Stage { Ground, Escape, Introducer, Parameters };
  Stage stage_ = Stage::Ground;
};

}  // namespace con
