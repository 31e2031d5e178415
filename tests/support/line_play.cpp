/*
 * Plays the probe over an emulated line and measures it from what the far screen shows. The probe
 * writes its clock, tick and last key on one row. PlayOverLine waits for the first readable stamp,
 * samples that row on every round of the line while it types a key, then types Escape and waits
 * for the program to end and the line to empty. Figures that were never reached keep their
 * defaults.
 */
#include "tests/support/line_play.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int StampRow = 45;  // 0-based: the probe's row 46

struct Stamp {
  bool valid = false;
  int64_t made_ms = 0;
  int tick = 0;
  int key = 0;
};

// All three fields must be read; otherwise the stamp stays invalid and callers skip it.
Stamp ReadStamp(const EmulatedLine& line) {
  Stamp stamp;
  long long made = 0;
  int tick = 0, key = 0;
  if (std::sscanf(line.Row(StampRow).c_str(), "t=%lld n=%d c=%d", &made, &tick, &key) == 3) {
    stamp = {true, static_cast<int64_t>(made), tick, key};
  }
  return stamp;
}

}  // namespace

std::string Describe(const LinePlay& play) {
  char text[400];
  std::snprintf(text, sizeof text,
                "lag worst %lld ms, median %lld ms; key %lld ms; end %lld ms; %.1f ticks/s, %.1f frames/s, %.0f "
                "bytes/s, %.1f questions/s; "
                "still at most %lld ms; %d questions after the end; exit %d",
                static_cast<long long>(play.worst_lag_ms), static_cast<long long>(play.median_lag_ms),
                static_cast<long long>(play.key_ms), static_cast<long long>(play.end_ms), play.ticks_a_second,
                play.frames_a_second, play.bytes_a_second, play.questions_a_second,
                static_cast<long long>(play.longest_still_ms), play.questions_after_end, play.exit_status);
  return text;
}

LinePlay PlayOverLine(const std::string& probe, const std::string& pictures, EmulatedLine::Settings settings,
                      const LinePlayPlan& plan) {
  LinePlay play;
  EmulatedLine line(80, 46, settings);
  line.SetAnswers(plan.answers);
  line.Start(probe, {}, pictures);
  if (!line.Run(30000, [&] { return ReadStamp(line).valid; })) return play;
  play.started = true;
  // Counts are taken from the first frame on, so output from starting up does not enter the rates.
  int64_t first_ms = EmulatedLine::NowMs();
  Stamp first = ReadStamp(line);
  uint64_t first_bytes = line.BytesFromProgram();
  int first_questions = line.Questions();
  std::vector<int64_t> lags;
  int frames = 0;
  int64_t key_typed_ms = -1, still_since = first_ms;
  Stamp last = first;
  line.Run(plan.play_ms, {}, [&] {
    int64_t now = EmulatedLine::NowMs();
    Stamp shown = ReadStamp(line);
    if (!shown.valid) return;
    if (shown.tick != last.tick) {
      // Counts pictures seen, not ticks: a jump from tick 10 to 13 between two rounds is one
      // frame.
      ++frames;
      still_since = now;
      last = shown;
    }
    if (now - first_ms >= plan.settle_ms) {
      // Sampled every round, not once a frame, so lag grows while a picture stays. A frame made at
      // 1000 and shown from 1080 to 1140 gives lags from 80 to 140.
      lags.push_back(now - shown.made_ms);
      play.longest_still_ms = std::max(play.longest_still_ms, now - still_since);
    }
    if (key_typed_ms < 0 && now - first_ms >= plan.key_at_ms) {
      line.Type("\x1b[C");
      key_typed_ms = now;
    }
    if (key_typed_ms >= 0 && play.key_ms < 0 && shown.key == 77) play.key_ms = now - key_typed_ms;
    if (plan.stop_answering_at_ms >= 0 && now - first_ms >= plan.stop_answering_at_ms) line.StopAnswering();
  });
  int64_t played_ms = EmulatedLine::NowMs() - first_ms;
  play.frames_a_second = frames * 1000.0 / static_cast<double>(played_ms);
  play.bytes_a_second =
      static_cast<double>(line.BytesFromProgram() - first_bytes) * 1000.0 / static_cast<double>(played_ms);
  play.questions_a_second = (line.Questions() - first_questions) * 1000.0 / static_cast<double>(played_ms);
  // Both times come from the probe's own stamps, so delay on the line does not distort the pace.
  // The test also avoids dividing by zero when no later stamp arrived.
  if (last.made_ms > first.made_ms)
    play.ticks_a_second = (last.tick - first.tick) * 1000.0 / static_cast<double>(last.made_ms - first.made_ms);
  if (!lags.empty()) {
    std::sort(lags.begin(), lags.end());
    play.worst_lag_ms = lags.back();
    // With an even number of samples this is the upper of the middle two: index 2 of 4.
    play.median_lag_ms = lags[lags.size() / 2];
  }

  int64_t escape_ms = EmulatedLine::NowMs();
  line.Type("\x1b");
  // The program's end is not enough, as its last bytes may still be on the line. If 60 seconds
  // pass first, end_ms stays -1.
  if (line.Run(60000, [&] { return line.Ended() && line.Idle(); })) {
    // Either event can come last. With Escape at 5000, the end at 5200 and the last byte at 5350,
    // the result is 350.
    play.end_ms = std::max(line.LastDeliveredMs(), line.EndedAtMs()) - escape_ms;
    // A question still on its way would show up within the line's delay.
    line.Run(2 * settings.delay_ms + 200);
  }
  play.questions_after_end = line.QuestionsAfterEnd();
  play.exit_status = line.ExitStatus();
  play.last_row = line.Row(StampRow);
  return play;
}
