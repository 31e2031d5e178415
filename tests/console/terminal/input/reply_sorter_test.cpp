// What the terminal sends while it is handed back, sorted: what a person
// typed goes to the shell, the terminal's replies and the keyboard
// protocol's reports never do, and device-attributes answers are counted.
#include "console/terminal/input/reply_sorter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console/terminal/input/answer_ledger.h"

namespace con {
namespace {

struct Sorted {
  std::string typed, replies;
  int answers = 0;
};

Sorted Sort(const std::string& bytes) {
  ReplySorter sorter;
  Sorted sorted;
  auto take = [&sorted](ReplySorter::Unit unit) {
    std::string text(unit.Bytes != nullptr ? unit.Bytes : "", unit.Length);
    if (unit.What == ReplySorter::Kind::Typed) sorted.typed += text;
    if (unit.What == ReplySorter::Kind::Reply) sorted.replies += text;
    if (unit.What == ReplySorter::Kind::Answer) ++sorted.answers;
  };
  for (char byte : bytes) take(sorter.Add(byte));
  take(sorter.Flush());
  return sorted;
}

TEST(ReplySorter, TypedBytesGoOnRepliesAndKeyReportsStay) {
  struct Case {
    const char* name;
    std::string bytes, typed, replies;
    int answers;
  } cases[] = {
      {"a command", "echo hi\r", "echo hi\r", "", 0},
      {"an answer among typed bytes", "ls\x1b[?62;22c -l\r", "ls -l\r", "", 1},
      {"two answers, one right behind the other", "\x1b[?1;2c\x1b[?1;2c", "", "", 2},
      {"legacy keys: arrows, SS3, a function key, Alt+x", "\x1b[A\x1bOP\x1b[15~\x1bx", "\x1b[A\x1bOP\x1b[15~\x1bx", "",
       0},
      {"the keyboard protocol's reports", "\x1b[122;5:3u\x1b[57442;1:3u", "", "\x1b[122;5:3u\x1b[57442;1:3u", 0},
      {"start-up replies", "\x1b[?2026;2$y\x1b[12;40R\x1b[?0u", "", "\x1b[?2026;2$y\x1b[12;40R\x1b[?0u", 0},
      {"the background colour, either terminator", "\x1b]11;rgb:0/0/0\x07\x1b]11;rgb:f/f/f\x1b\\", "",
       "\x1b]11;rgb:0/0/0\x07\x1b]11;rgb:f/f/f\x1b\\", 0},
      {"a lone Escape at the end is the Escape key", "q\x1b", "q\x1b", "", 0},
      {"a reply cut short at the end is dropped", "a\x1b[?62;2", "a", "\x1b[?62;2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sorted sorted = Sort(c.bytes);
    EXPECT_EQ(sorted.typed, c.typed);
    EXPECT_EQ(sorted.replies, c.replies);
    EXPECT_EQ(sorted.answers, c.answers);
  }
}

TEST(ReplySorter, AStringLongerThanItHoldsIsAReplyWhole) {
  std::string body(3 * ReplySorter::MaxHeld, '7');
  Sorted sorted = Sort("\x1b]11;" + body + "\x07x");
  EXPECT_EQ(sorted.typed, "x");
  EXPECT_EQ(sorted.replies.size(), ReplySorter::MaxHeld);
}

// An answer read while none is owed settles nothing: a question asked
// later still waits for its own. (Each test runs in a process of its own:
// the ledger starts empty.)
TEST(AnswerLedger, AnAnswerNobodyAskedForIsSurplus) {
  EXPECT_EQ(AnswersRead(1), 0u);
  QuestionAsked();
  QuestionAsked();
  EXPECT_EQ(AnswersOwed(), 2u);
  EXPECT_EQ(AnswersRead(3), 2u);
  EXPECT_EQ(AnswersOwed(), 0u);
  EXPECT_EQ(SurplusAnswers(), 2u);
}

volatile sig_atomic_t raised = 0;

// A signal whose handler needs the count, while it is unsettled, is put
// off to the end of the outermost section, and raised then.
TEST(AnswerLedger, ASignalIsPutOffUntilTheCountIsSettled) {
  struct sigaction action {
  }, previous{};
  action.sa_handler = [](int signal_number) {
    if (!PutOffWhileUnsettled(signal_number)) raised = raised + 1;
  };
  sigaction(SIGUSR2, &action, &previous);
  {
    UnsettledAnswers outer;
    {
      UnsettledAnswers inner;
      raise(SIGUSR2);
      raise(SIGUSR2);
    }
    EXPECT_EQ(raised, 0);
  }
  EXPECT_EQ(raised, 1);
  raise(SIGUSR2);
  EXPECT_EQ(raised, 2);
  sigaction(SIGUSR2, &previous, nullptr);
}

}  // namespace
}  // namespace con
