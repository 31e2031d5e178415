// The game over slow and far lines: the game's loop (the line probe) on a
// pseudo-terminal behind an emulated line, in front of a terminal that
// answers questions when they reach it. The screen keeps up with the game
// within a frame's time on the line and a round trip, keys show soon,
// Escape ends it soon with nothing of the game's left on the way, and the
// game keeps its pace whatever the line. The bounds are the line's own (R:
// its round trip; F: a frame's time on it, a frame being 60 bytes, 150
// with ssh's framing, or as many as the game's frames at that line's pace
// carry: a frame that merges more ticks is larger) with room for a busy
// machine; line_bench measures them closely.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tests/support/line_play.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_files.h"

namespace {

const std::string Probe = LINE_PROBE;
const std::string Data = DATA_DIR;

// Room for a machine busy with other tests (and for the sanitizers'
// slower game).
constexpr double Slack = UNDER_SANITIZERS ? 2.0 : 0.75;

struct LineCase {
  EmulatedLine::Settings line;
  double frame_bytes;  // F's bytes at the least: a frame, with what the line adds to a write
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.line.name; }

double FrameSeconds(const LineCase& c, const LinePlay& play) {
  double made = play.frames_a_second > 0 ? play.bytes_a_second / play.frames_a_second + c.line.write_overhead : 0;
  return std::max(c.frame_bytes, made) * c.line.bits_per_byte / c.line.bits_per_second;
}

double RoundTripSeconds(const LineCase& c) { return 2 * c.line.delay_ms / 1000.0; }

class OverLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OverLine, TheScreenKeepsUpKeysShowAndEscapeEndsPromptly) {
  const LineCase& c = GetParam();
  TempFolder folder;
  CopyPictures(Data, folder);
  LinePlay play = PlayOverLine(Probe, folder.Path(), c.line);
  ASSERT_TRUE(play.started);
  SCOPED_TRACE(Describe(play));
  double f = FrameSeconds(c, play), r = RoundTripSeconds(c);
  EXPECT_LE(play.median_lag_ms / 1000.0, 2 * f + r + 0.25 + Slack / 3);
  EXPECT_LE(play.worst_lag_ms / 1000.0, 2 * f + r + 0.25 + Slack);
  ASSERT_GE(play.key_ms, 0) << "Right never reached the screen";
  EXPECT_LE(play.key_ms / 1000.0, r + 0.28 + 3 * f + Slack);
  ASSERT_GE(play.end_ms, 0) << "the game never ended";
  EXPECT_LE(play.end_ms / 1000.0, r + 0.7 + 3 * f + Slack);
  EXPECT_EQ(play.questions_after_end, 0) << "an answer would go to the shell";
  EXPECT_EQ(play.exit_status, 0);
  EXPECT_EQ(play.last_row.substr(0, 3), "END") << "the last frame went whole";
  EXPECT_GE(play.ticks_a_second, 15);
}

INSTANTIATE_TEST_SUITE_P(Lines, OverLine,
                         ::testing::Values(LineCase{{"serial 2400 baud", 2400, 10, 0, 0, true}, 60},
                                           LineCase{{"2400 bit/s, 150 ms each way", 2400, 8, 150, 0, false}, 60},
                                           LineCase{{"ssh at 9600 bit/s, 300 ms each way", 9600, 8, 300, 90, false},
                                                    150}),
                         [](const auto& info) {
                           std::string name = info.param.line.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A terminal on this machine keeps up: it is shown every frame and asked
// only four times a second (its answers are taken as they come, so they
// are never thought late).
TEST(OverLine, ATerminalThatKeepsUpIsShownEveryFrameAndAskedFourTimesASecond) {
  TempFolder folder;
  CopyPictures(Data, folder);
  LinePlay play = PlayOverLine(Probe, folder.Path(), {"this machine", 1e9, 8, 0, 0, false});
  ASSERT_TRUE(play.started);
  SCOPED_TRACE(Describe(play));
  EXPECT_GE(play.frames_a_second, 15);
  EXPECT_LE(play.questions_a_second, 5);
  EXPECT_GE(play.questions_a_second, 2) << "it is still asked: a line may slow down";
}

// A fast line, its terminal answering nothing, or nothing after a while
// (a multiplexer detached, a terminal that answers once): the picture
// never stands still for more than a second, and Escape still ends it.
TEST(OverLine, ATerminalThatNeverAnswersOrStopsAnsweringIsStillShownTheGame) {
  EmulatedLine::Settings fast{"fast", 1e7, 8, 1, 0, false};
  for (auto [answers, stop_at] :
       {std::pair{EmulatedLine::Answers::Never, -1}, std::pair{EmulatedLine::Answers::UntilStopped, 1000}}) {
    SCOPED_TRACE(stop_at < 0 ? "never answers" : "stops answering");
    TempFolder folder;
    CopyPictures(Data, folder);
    LinePlayPlan plan;
    plan.answers = answers;
    plan.stop_answering_at_ms = stop_at;
    LinePlay play = PlayOverLine(Probe, folder.Path(), fast, plan);
    ASSERT_TRUE(play.started);
    SCOPED_TRACE(Describe(play));
    EXPECT_LE(play.longest_still_ms, 1000 + 200);
    EXPECT_GE(play.frames_a_second, 10);
    EXPECT_GE(play.ticks_a_second, 15);
    EXPECT_GE(play.key_ms, 0);
    EXPECT_EQ(play.exit_status, 0);
    EXPECT_LE(play.end_ms, 1500);
    EXPECT_EQ(play.last_row.substr(0, 3), "END");
  }
}

}  // namespace
