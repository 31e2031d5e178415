// The frame pacer alone, and on lines simulated to the millisecond: a
// game that wants a frame every tick, a line that carries bytes at a rate
// and after a delay, and a terminal that answers each question when it
// reaches it.
#include "console/terminal/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace con {
namespace {

constexpr uint64_t StartupBytes = 30;

FramePacer AnsweredAtStart(int64_t round_trip_ms) {
  FramePacer pacer;
  pacer.Started(0, StartupBytes);
  pacer.StartupAnswered(round_trip_ms);
  return pacer;
}

TEST(FramePacer, ATerminalThatNeverAnsweredTakesEveryFrameAfterASecondAndIsNeverAsked) {
  FramePacer pacer;
  pacer.Started(0, StartupBytes);
  EXPECT_TRUE(pacer.MayPresent(0, 0));  // the first frame
  pacer.Presented(0, StartupBytes + 100);
  // The answer may be on its way: frames go sparingly.
  EXPECT_FALSE(pacer.MayPresent(FramePacer::StartupFrameGapMs - 1, 0));
  EXPECT_TRUE(pacer.MayPresent(FramePacer::StartupFrameGapMs, 0));
  pacer.Presented(FramePacer::StartupFrameGapMs, StartupBytes + 200);
  EXPECT_FALSE(pacer.MayPresent(2 * FramePacer::StartupFrameGapMs - 1, 0));
  for (int64_t now = FramePacer::GiveUpMs + 1; now < 3000; now += 60) {
    EXPECT_TRUE(pacer.MayPresent(now, 0));
    EXPECT_FALSE(pacer.ShouldAsk(now));
    pacer.Presented(now, static_cast<uint64_t>(now));
  }
  // Only a device's own queue holds it back.
  EXPECT_FALSE(pacer.MayPresent(0, FramePacer::QueueAllowanceMs + 1));
  EXPECT_EQ(pacer.AnswerWaitMs(3000, 1000), FramePacer::GiveUpMs);
}

TEST(FramePacer, AFastTerminalIsAskedFourTimesASecondAndTakesEveryFrame) {
  FramePacer pacer = AnsweredAtStart(1);
  uint64_t written = StartupBytes;
  int asked = 0;
  for (int64_t now = 100; now < 10100; now += 60) {
    ASSERT_TRUE(pacer.MayPresent(now, 0)) << now;
    bool ask = pacer.ShouldAsk(now);
    written += 57 + (ask ? 3 : 0);
    pacer.Presented(now, written);
    if (ask) {
      pacer.Asked(now);
      ++asked;
      pacer.Answered(now + 1);
    }
  }
  EXPECT_GE(asked, 10000 / 300);
  EXPECT_LE(asked, 10000 / FramePacer::AskEveryMs + 1);
}

TEST(FramePacer, AQuestionNeverAnsweredIsGivenUpAfterASecondOnALineThatKeptUp) {
  FramePacer pacer = AnsweredAtStart(5);
  pacer.Presented(1000, 100);
  pacer.Asked(1000);
  EXPECT_FALSE(pacer.MayPresent(1000 + 200, 0));  // late
  EXPECT_FALSE(pacer.MayPresent(1000 + FramePacer::GiveUpMs, 0));
  EXPECT_TRUE(pacer.MayPresent(1000 + FramePacer::GiveUpMs + 1, 0));
  EXPECT_FALSE(pacer.ShouldAsk(3000));  // still one in flight
  // The answer comes after all: paced again.
  pacer.Answered(3000);
  EXPECT_TRUE(pacer.ShouldAsk(3000));
}

TEST(FramePacer, ASlowLineWaitsForItsAnswerAsLongAsItsBytesNeed) {
  // 30 bytes took 300 ms at start (a 1200-baud line): 1,000 bytes of a
  // first frame are given 20 s.
  FramePacer pacer = AnsweredAtStart(300);
  pacer.Presented(400, StartupBytes + 1000);
  pacer.Asked(400);
  EXPECT_FALSE(pacer.MayPresent(400 + 15000, 0));
  EXPECT_TRUE(pacer.MayPresent(400 + FramePacer::LongestWaitMs + 1, 0));
  EXPECT_EQ(pacer.AnswerWaitMs(500, StartupBytes + 1000), FramePacer::LongestWaitMs);
}

// A line, to the millisecond: bytes go out one after another at its rate
// (with `overhead` bytes more for each write, as ssh and TCP add), reach
// the terminal `delay_ms` later, and an answer to a question comes back
// `delay_ms` after the question reached it.
struct Line {
  const char* name;
  double bytes_per_ms;
  int64_t delay_ms;
  uint64_t overhead;
};

struct Outcome {
  int64_t worst_lag_ms = 0;
  double frames_a_second = 0;
  int64_t last_shown_ms = 0;
};

// What the game's frame costs when it carries `ticks` ticks (as the
// presenter sends them, measured): a tick alone 52 bytes, a few together
// little more, since falling enemies are scrolled down by as many rows;
// past twelve rows they are drawn again.
uint64_t GameFrameBytes(int64_t ticks) {
  static constexpr uint64_t Bytes[] = {52, 52, 63, 73, 80, 85, 92, 97, 102, 107, 112, 117, 123};
  return ticks < 13 ? Bytes[ticks] : 250;
}

// The game wants a frame at every 60 ms tick, of `frame_bytes(ticks)` when
// it carries that many ticks; a frame held back goes as soon as an answer
// comes or the pace allows. Measured after the first 3 s.
Outcome Play(const Line& line, uint64_t (*frame_bytes)(int64_t ticks), int64_t play_ms) {
  struct Write {
    int64_t made_ms;  // the game's moment the frame shows
    uint64_t bytes;
    bool question;
    int64_t shown_ms = 0;  // when its last byte reached the terminal
  };
  // The start-up questions answered as play begins.
  FramePacer pacer;
  pacer.Started(-2 * line.delay_ms - static_cast<int64_t>(StartupBytes / line.bytes_per_ms) - 1, StartupBytes);
  pacer.StartupAnswered(0);
  std::deque<Write> on_line;
  std::vector<int64_t> answers_due;
  uint64_t written = StartupBytes;
  double line_free_ms = 0;
  int64_t shown_made = 0;
  Outcome outcome;
  int shown_frames = 0;
  bool owed = false;
  int64_t last_tick = -60;
  auto present = [&](int64_t now) {
    if (!pacer.MayPresent(now, 0)) {
      owed = true;
      return;
    }
    owed = false;
    bool ask = pacer.ShouldAsk(now);
    int64_t latest_tick = now - now % 60;
    uint64_t bytes = frame_bytes(std::max<int64_t>((latest_tick - last_tick) / 60, 1)) + (ask ? 3 : 0);
    last_tick = latest_tick;
    written += bytes;
    pacer.Presented(now, written);
    if (ask) pacer.Asked(now);
    line_free_ms = std::max<double>(line_free_ms, static_cast<double>(now)) +
                   static_cast<double>(bytes + line.overhead) / line.bytes_per_ms;
    on_line.push_back({latest_tick, bytes, ask, static_cast<int64_t>(line_free_ms) + line.delay_ms});
  };
  for (int64_t now = 0; now < play_ms; ++now) {
    while (!on_line.empty() && on_line.front().shown_ms <= now) {
      Write arrived = on_line.front();
      on_line.pop_front();
      shown_made = arrived.made_ms;
      if (now >= 3000) ++shown_frames;
      if (arrived.question) answers_due.push_back(now + line.delay_ms);
    }
    for (auto due = answers_due.begin(); due != answers_due.end();) {
      if (*due > now) {
        ++due;
        continue;
      }
      due = answers_due.erase(due);
      pacer.Answered(now);
      if (owed) present(now);
    }
    // The game's present is its last tick's frame, until the next.
    int64_t latest_made = (now - 1) - (now - 1) % 60;
    if (now >= 3000 && shown_made > 0) outcome.worst_lag_ms = std::max(outcome.worst_lag_ms, latest_made - shown_made);
    // A frame held back goes as soon as the pace allows, as the session
    // presents it while the game waits out its tick.
    if (now % 60 == 0 || (owed && now == pacer.NextFrameMs())) present(now);
  }
  outcome.frames_a_second = shown_frames / ((play_ms - 3000) / 1000.0);
  outcome.last_shown_ms = shown_made;
  return outcome;
}

// The time on the line of the frames the game makes when the line can
// keep up with them: the fewest ticks whose frame the line carries within
// those ticks (a slow line's frame carries more ticks, at more bytes).
double KeptFrameMs(const Line& line) {
  for (int64_t ticks = 1; ticks <= 30; ++ticks) {
    double ms = static_cast<double>(GameFrameBytes(ticks) + 3 + line.overhead) / line.bytes_per_ms;
    if (ms <= 60.0 * static_cast<double>(ticks)) return ms;
  }
  return static_cast<double>(GameFrameBytes(30) + 3 + line.overhead) / line.bytes_per_ms;
}

TEST(FramePacer, OnEveryLineTheScreenIsBehindTheGameByAFewFramesAndARoundTrip) {
  // Serial lines carry ten bits a byte; network links eight, and ssh adds
  // about 90 bytes to each write. R is the round trip.
  const Line lines[] = {
      {"serial 1200 baud", 0.12, 0, 0},
      {"serial 2400 baud", 0.24, 0, 0},
      {"serial 9600 baud", 0.96, 0, 0},
      {"2400 bit/s, 150 ms each way", 0.3, 150, 0},
      {"9600 bit/s, 300 ms each way", 1.2, 300, 0},
      {"ssh 9600 bit/s, 300 ms", 1.2, 300, 90},
      {"ssh 19200 bit/s, 100 ms", 2.4, 100, 90},
      {"ssh 64 kbit/s, 100 ms", 8, 100, 90},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    double frame_ms = KeptFrameMs(line);
    Outcome outcome = Play(line, GameFrameBytes, 30000);
    // At worst three frames' time and a round trip, and half a second for
    // the pace to follow the line.
    EXPECT_LE(outcome.worst_lag_ms, 3 * frame_ms + 2 * line.delay_ms + 500) << "a frame is " << frame_ms << " ms";
    // The line is used, not left idle: at least half the frames it carries.
    EXPECT_GE(outcome.frames_a_second, std::min(16.0, 500 / frame_ms)) << "a frame is " << frame_ms << " ms";
  }
}

TEST(FramePacer, OnAFastLineEveryFrameIsShown) {
  Outcome outcome = Play({"a terminal on this machine", 1000, 0, 0}, GameFrameBytes, 10000);
  EXPECT_NEAR(outcome.frames_a_second, 1000.0 / 60, 0.2);
  EXPECT_LE(outcome.worst_lag_ms, 2);
}

}  // namespace
}  // namespace con
