// When the next frame may go to the terminal: only as fast as the line
// carries frames, and never while a queue builds on it, so that however
// slow or far the line, the screen is behind the game by about a frame on
// the line and a round trip, not by a queue. Ticks in between are not
// lost: the presenter sends the difference from what the terminal shows,
// so the frame that goes next carries them all.
//
// A terminal tells it has taken every byte written before a
// device-attributes question by answering it. The session writes such a
// question after a frame when the pacer asks for one (Asked), at most one
// in flight, and tells it of each answer (Answered). From the answers the
// pacer keeps the line's pace (how many bytes a millisecond it carries)
// and its bare round trip (what an answer takes with no bytes before it),
// first from the answers to two frames of different sizes that found the
// line idle (until then, as if the start-up questions' bytes had taken
// their whole round trip). An answer is due a bare round trip and its
// frame's time at the pace after its question. One later by more than
// half of QueueAllowanceMs slows the pace by as much (an eighth at the
// most), unless the answer before was later still; two late in a row mean
// the line was busy between them, and what it carried then is the pace, a
// little under, and its cap (each write's framing on an ssh link
// included). One on time after the pace held a frame back quickens it: by
// half while the pace is still the start-up's guess, then by an eighth,
// never past that cap.
//
// A frame may go once the frame before it has had its time on the line at
// the pace (frames go evenly, not in a burst when an answer comes; at
// least every MaxFrameGapMs where the line can keep up with that), and
// not while the question in flight is late by more than QueueAllowanceMs.
// When the terminal has answered for every byte, the next frame goes at
// once.
//
// A question unanswered far longer than the line has ever needed (a
// terminal that stopped answering: a multiplexer detached, a terminal
// that answers once) is given up: frames go at every tick until an answer
// comes again. Until the start-up questions are answered frames go
// StartupFrameGapMs apart (a far line's answer may take a while); a
// terminal that has not answered them in GiveUpMs is never asked and
// takes every frame. On a real serial device the kernel's own queue paces
// it too (the `queued_ms` of MayPresent).
//
// A terminal that keeps up (answers within FastRoundTripMs, none late) is
// asked at most every AskEveryMs and takes every frame. A pure object:
// times and byte counts come in.
#pragma once

#include <cstdint>

namespace con {

class FramePacer {
 public:
  // How much time a queue may add to a frame's way to the screen.
  static constexpr int64_t QueueAllowanceMs = 100;
  // A terminal that keeps up is asked this often: 3 bytes out and an
  // answer back four times a second (under 2% of the game's bytes). Any
  // other is asked with every frame while no question is in flight: once
  // a round trip.
  static constexpr int64_t AskEveryMs = 250;
  static constexpr int64_t FastRoundTripMs = 20;
  // An unanswered question is given up after at least this long,
  static constexpr int64_t GiveUpMs = 1000;
  // and after at most this long, however slow the line has been.
  static constexpr int64_t LongestWaitMs = 20000;
  // What the way out may still write: the last frame and the closing bytes.
  static constexpr uint64_t LastBytesAllowance = 256;
  // Frames go at least this often while the line keeps up: a frame that
  // carries a dozen ticks still scrolls what fell, one that carries more
  // draws it all again, at several times the bytes, and would be followed
  // by another as long.
  static constexpr int64_t MaxFrameGapMs = 700;
  // Until the start-up questions are answered, frames go this far apart.
  static constexpr int64_t StartupFrameGapMs = 250;
  // Two frames whose answers tell the line's pace differ by this much.
  static constexpr uint64_t MinBytesApart = 24;

  // The start-up questions (`bytes` of them, the device-attributes
  // question last) went out at `asked_ms`.
  void Started(int64_t asked_ms, uint64_t bytes);
  // Their answer came: the terminal answers, and the line's first round
  // trip.
  void StartupAnswered(int64_t answered_ms);
  bool TerminalAnswers() const { return answers_; }

  // Whether a frame may be presented now; `queued_ms` is how long the
  // bytes the device itself still holds take to go (0 where it cannot
  // tell). A frame the pace holds back is noted.
  bool MayPresent(int64_t now_ms, int64_t queued_ms);
  // Whether a question should follow the frame that goes now.
  bool ShouldAsk(int64_t now_ms) const;
  // A frame went out at `now_ms`; `written` counts every byte written to
  // the terminal so far, the frame's and its question's included.
  void Presented(int64_t now_ms, uint64_t written);
  // A question went out with that frame.
  void Asked(int64_t now_ms);
  // The answer to the question in flight came.
  void Answered(int64_t now_ms);
  bool QuestionInFlight() const { return in_flight_; }
  // The terminal was lent for a stop, or changed size: the question in
  // flight measures nothing of the line. `answer_taken`: its answer was
  // read on the way (no answer to it will come).
  void Interrupted(int64_t now_ms, bool answer_taken);
  // When the pace lets the next frame go.
  int64_t NextFrameMs() const { return next_frame_ms_; }

  // How long the way out may wait for the answer to its last question,
  // `written` bytes counted: twice the round trip and what is not yet
  // answered for, the last frame and the closing bytes at the pace; at
  // least GiveUpMs, and just that where the terminal has stopped answering.
  int64_t AnswerWaitMs(int64_t now_ms, uint64_t written) const;
  // Bytes a millisecond the line is taken to carry.
  double Pace() const { return pace_; }
  // The round trip without bytes on the line.
  int64_t BareRoundTripMs() const { return bare_round_trip_ms_; }

 private:
  // How long the question in flight may go unanswered before it is given
  // up: the slowest rate the line has shown, over the bytes it follows.
  int64_t GiveUpAfterMs() const;
  // When the answer in flight is due: the bare round trip and its frame's
  // time at the pace.
  int64_t ExpectedAnswerMs() const;
  // When the next frame may go, from the last one's time on the line at
  // the pace as it now is.
  void Spread();
  void SettledWithoutSample(int64_t now_ms);
  // What an answer tells of the pace: the first from two frames; then
  // slower after a late answer, faster after one on time.
  bool PaceFromTwoFrames(uint64_t bytes, int64_t took);
  void Slower(double carried, int64_t expected, int64_t took, bool busy, bool growing);
  void Faster(double carried, int64_t expected, int64_t took, bool held_back);

  bool startup_pending_ = false;  // the start-up questions are not answered yet
  bool answers_ = false;
  bool in_flight_ = false;
  bool held_back_ = false;    // the pace held a frame back since the last answer
  bool late_seen_ = false;    // an answer has come late: the line is slower than the game
  bool two_answers_ = false;  // the pace comes from two answers
  bool void_sample_ = false;  // the question in flight spans a stop, a resize or a give-up
  int64_t asked_ms_ = 0;
  uint64_t asked_at_byte_ = 0;      // bytes written up to the question in flight
  uint64_t asked_frame_bytes_ = 0;  // the frame it follows, with it
  uint64_t answered_byte_ = 0;      // bytes the terminal has answered for
  int64_t answered_ms_ = 0;         // and when
  uint64_t written_ = 0;
  uint64_t frame_bytes_ = 0;        // of the last frame, with its question
  int64_t round_trip_ms_ = 0;       // the least time any answer took
  int64_t bare_round_trip_ms_ = 0;  // the round trip without bytes on the line
  int64_t last_late_ms_ = 0;        // how late the last answer came
  uint64_t startup_bytes_ = 1;
  // The first answer to a frame that found the line idle (the smallest
  // such frame): a point to weigh a larger one against.
  int64_t first_took_ms_ = -1;
  uint64_t first_bytes_ = 0;
  double pace_ = 0;
  // What the line carried between two late answers (busy all the while),
  // the most lately seen: more than this the pace does not grow to.
  double carried_ = 0;
  int64_t presented_ms_ = 0;  // when the last frame went
  int64_t next_frame_ms_ = 0;
  // The slowest the line has been: the time an answer took for the bytes
  // it followed (a ratio kept as its two terms).
  int64_t slowest_ms_ = 0;
  uint64_t slowest_bytes_ = 1;
};

}  // namespace con
