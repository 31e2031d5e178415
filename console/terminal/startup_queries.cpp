#include "console/terminal/startup_queries.h"

namespace con {

TerminalReplies AskTerminal(ByteSink& out, TerminalInput& in) {
  static constexpr char Queries[] = "\x1b[?2026$p\x1b[6n";
  out.Append(Queries);
  out.Flush();
  KeyDecoder& decoder = in.Decoder();
  decoder.ExpectCursorReport();
  TerminalReplies replies;
  in.WaitUntil([&] { return decoder.CursorReported(replies.CursorRow, replies.CursorColumn); }, 500);
  decoder.ExpectCursorReport(false);  // a late answer would look like Shift+F3
  replies.CursorKnown = decoder.CursorReported(replies.CursorRow, replies.CursorColumn);
  int sync = decoder.SyncUpdateState();
  replies.SynchronizedUpdate = sync == 1 || sync == 2;
  return replies;
}

}  // namespace con
