#include "console/terminal/startup_queries.h"

#include "console/terminal/terminal_modes.h"

namespace con {

StartupAnswers AskTerminal(ByteSink& out, TerminalInput& in) {
  static constexpr char Queries[] = "\x1b[?2026$p\x1b[6n\x1b[?u\x1b]11;?\x1b\\\x1b[c";
  KeyDecoder& decoder = in.Decoder();
  // What waits already was typed (an Escape before the game started): it
  // is read as keys before the questions go out, and never held as the
  // start of an answer.
  in.ReadWaiting();
  int64_t now = MonotonicMs();
  decoder.ExpectReplies(now, ReplyWindowMs);
  AskedDeviceAttributes(now);
  out.Append(Queries);
  out.Flush();
  in.WaitUntil([&] { return decoder.DeviceAttributesReported(); }, ReplyWaitMs);
  StartupAnswers replies;
  replies.AskedMs = now;
  replies.QuestionBytes = sizeof Queries - 1;
  if (decoder.DeviceAttributesReported()) {
    DeviceAttributesAnswered();
    replies.AnsweredMs = MonotonicMs();
  }
  replies.CursorKnown = decoder.CursorReported(replies.CursorRow, replies.CursorColumn);
  int sync = decoder.SyncUpdateState();
  replies.SynchronizedUpdate = sync == 1 || sync == 2;
  replies.KeyboardProtocol = decoder.KeyboardFlags() >= 0;
  double lightness = decoder.BackgroundLightness();
  replies.DarkBackground = lightness >= 0 && lightness <= 0.5;
  return replies;
}

}  // namespace con
