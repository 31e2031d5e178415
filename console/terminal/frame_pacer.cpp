#include "console/terminal/frame_pacer.h"

#include <algorithm>

namespace con {

void FramePacer::Started(int64_t asked_ms, uint64_t bytes) {
  startup_pending_ = true;
  asked_ms_ = asked_ms;
  startup_bytes_ = std::max<uint64_t>(bytes, 1);
  answered_byte_ = written_ = bytes;
}

void FramePacer::StartupAnswered(int64_t answered_ms) {
  if (!startup_pending_) return;
  startup_pending_ = false;
  answers_ = true;
  int64_t took = std::max<int64_t>(answered_ms - asked_ms_, 1);
  bare_round_trip_ms_ = round_trip_ms_ = slowest_ms_ = took;
  slowest_bytes_ = startup_bytes_;
  answered_ms_ = answered_ms;
  // As if the questions had taken all that time on the line, until a
  // frame's answer tells more.
  pace_ = static_cast<double>(startup_bytes_) / static_cast<double>(took);
}

int64_t FramePacer::ExpectedAnswerMs() const {
  return bare_round_trip_ms_ + static_cast<int64_t>(static_cast<double>(asked_frame_bytes_) / pace_);
}

bool FramePacer::MayPresent(int64_t now_ms, int64_t queued_ms) {
  if (queued_ms > QueueAllowanceMs) return false;
  // Until the start-up answer: a frame every StartupFrameGapMs (a far
  // line's answer is on its way), and after GiveUpMs every frame (none
  // comes).
  if (startup_pending_)
    return written_ == startup_bytes_ || now_ms - presented_ms_ >= StartupFrameGapMs || now_ms - asked_ms_ > GiveUpMs;
  if (!answers_) return true;
  // Once the terminal has answered for every byte, the next frame goes
  // at once, whatever the pace.
  if (!in_flight_ && written_ == answered_byte_) return true;
  if (in_flight_) {
    int64_t waited = now_ms - asked_ms_;
    if (waited > GiveUpAfterMs()) return true;
    if (waited > ExpectedAnswerMs() + QueueAllowanceMs) return false;  // a queue builds
  }
  if (now_ms >= next_frame_ms_) return true;
  held_back_ = true;
  return false;
}

bool FramePacer::ShouldAsk(int64_t now_ms) const {
  if (!answers_ || in_flight_) return false;
  bool keeps_up = round_trip_ms_ <= FastRoundTripMs && !late_seen_;
  return !keeps_up || now_ms - asked_ms_ >= AskEveryMs;
}

// The next frame after this one's time on the line at the pace; after
// MaxFrameGapMs where the line takes this one within twice that (past
// that no frame the game makes fits the gap, and frames go at the pace).
void FramePacer::Presented(int64_t now_ms, uint64_t written) {
  frame_bytes_ = written - written_;
  written_ = written;
  presented_ms_ = now_ms;
  Spread();
}

void FramePacer::Spread() {
  if (!answers_) return;
  int64_t on_line_ms = static_cast<int64_t>(static_cast<double>(frame_bytes_) / pace_);
  bool capped = on_line_ms <= 2 * MaxFrameGapMs || !two_answers_;  // a first guess holds nothing up long
  next_frame_ms_ = presented_ms_ + (capped ? std::min(on_line_ms, MaxFrameGapMs) : on_line_ms);
}

void FramePacer::Asked(int64_t now_ms) {
  in_flight_ = true;
  asked_ms_ = now_ms;
  asked_at_byte_ = written_;
  asked_frame_bytes_ = frame_bytes_;
}

// The question in flight is settled, but measures nothing of the line:
// the frames before it are in, nothing more.
void FramePacer::SettledWithoutSample(int64_t now_ms) {
  in_flight_ = false;
  void_sample_ = false;
  answered_byte_ = asked_at_byte_;
  answered_ms_ = now_ms;
  held_back_ = false;
}

void FramePacer::Interrupted(int64_t now_ms, bool answer_taken) {
  if (!in_flight_) return;
  if (answer_taken) return SettledWithoutSample(now_ms);
  // Waited for afresh, as if asked now.
  void_sample_ = true;
  asked_ms_ = now_ms;
}

void FramePacer::Answered(int64_t now_ms) {
  if (!in_flight_) return;
  if (void_sample_ || now_ms - asked_ms_ > GiveUpAfterMs()) {
    SettledWithoutSample(now_ms);
    Spread();
    return;
  }
  in_flight_ = false;
  int64_t took = std::max<int64_t>(now_ms - asked_ms_, 1);
  uint64_t bytes = std::max<uint64_t>(asked_at_byte_ - answered_byte_, 1);
  // What the line carried, a millisecond, from the answer before to this.
  double carried = static_cast<double>(bytes) / static_cast<double>(std::max<int64_t>(now_ms - answered_ms_, 1));
  answered_byte_ = asked_at_byte_;
  answered_ms_ = now_ms;
  round_trip_ms_ = std::min(round_trip_ms_, took);
  if (static_cast<uint64_t>(took) * slowest_bytes_ > static_cast<uint64_t>(slowest_ms_) * bytes) {
    slowest_ms_ = took;
    slowest_bytes_ = bytes;
  }
  bool held_back = held_back_;
  held_back_ = false;
  if (!PaceFromTwoFrames(bytes, took)) {
    int64_t expected = ExpectedAnswerMs();
    int64_t late = took - expected, late_before = last_late_ms_;
    last_late_ms_ = late;
    if (late > QueueAllowanceMs / 2)
      Slower(carried, expected, took, late_before > QueueAllowanceMs / 2, late >= late_before);
    else
      Faster(carried, expected, took, held_back);
  }
  Spread();
}

// Two answers to frames of different sizes that found the line idle
// (nothing before them unanswered for): what the line takes for a byte,
// and its round trip without them.
bool FramePacer::PaceFromTwoFrames(uint64_t bytes, int64_t took) {
  if (two_answers_ || bytes != asked_frame_bytes_) return false;
  if (first_took_ms_ < 0 || bytes < first_bytes_ + MinBytesApart || took <= first_took_ms_) {
    if (first_took_ms_ < 0 || bytes < first_bytes_) first_took_ms_ = took, first_bytes_ = bytes;
    return false;
  }
  two_answers_ = true;
  pace_ = static_cast<double>(bytes - first_bytes_) / static_cast<double>(took - first_took_ms_);
  bare_round_trip_ms_ =
      std::max<int64_t>(first_took_ms_ - static_cast<int64_t>(static_cast<double>(first_bytes_) / pace_), 0);
  return true;
}

// A queue builds: the pace that would have brought the answer on time, an
// eighth slower at the most; not while the queue shrinks (`growing`
// false: the pace slowed at the answer before shows only from the next).
// Late twice over (`busy`), the line was busy from one answer to the
// other, so what it carried in between is what it carries (each write's
// framing on an ssh link and all): the pace goes a little under that, no
// further (a queue drains as frames wait for the late answer), and never
// grows past it.
void FramePacer::Slower(double carried, int64_t expected, int64_t took, bool busy, bool growing) {
  late_seen_ = true;
  if (busy) {
    carried_ = std::max(carried_ * 7 / 8, carried);
    pace_ = std::min(pace_, carried * 15 / 16);
    return;
  }
  if (growing) pace_ *= std::max(static_cast<double>(expected) / static_cast<double>(took), 0.875);
}

// On time: the round trip may be shorter than thought; and where the pace
// held a frame back, the line may carry more: half as much again while the
// pace is the start-up's guess (no answer late, none from two frames),
// then an eighth, but never more than twice what this answer shows the
// line carried, nor past what it carried when busy.
void FramePacer::Faster(double carried, int64_t expected, int64_t took, bool held_back) {
  if (two_answers_)
    bare_round_trip_ms_ = std::min(bare_round_trip_ms_, std::max<int64_t>(took - (expected - bare_round_trip_ms_), 0));
  if (!held_back) return;
  double more = std::min(pace_ + (late_seen_ || two_answers_ ? pace_ / 8 : pace_ / 2), std::max(pace_, 2 * carried));
  pace_ = carried_ > 0 ? std::max(pace_, std::min(more, carried_)) : more;
}

int64_t FramePacer::GiveUpAfterMs() const {
  uint64_t bytes = std::max<uint64_t>(asked_at_byte_ - answered_byte_, 1);
  uint64_t expected = static_cast<uint64_t>(slowest_ms_) * bytes / slowest_bytes_;
  return std::clamp<int64_t>(static_cast<int64_t>(std::min<uint64_t>(2 * expected, LongestWaitMs)), GiveUpMs,
                             LongestWaitMs);
}

int64_t FramePacer::AnswerWaitMs(int64_t now_ms, uint64_t written) const {
  if (!answers_ || (in_flight_ && now_ms - asked_ms_ > GiveUpAfterMs())) return GiveUpMs;
  // What is not yet answered for, the last frame and the closing bytes, at
  // the pace, after the round trip: twice that.
  double bytes = static_cast<double>(written - answered_byte_ + LastBytesAllowance);
  int64_t expected = bare_round_trip_ms_ + static_cast<int64_t>(bytes / pace_);
  return std::clamp<int64_t>(2 * expected, GiveUpMs, LongestWaitMs);
}

}  // namespace con
