#include "console/terminal/input/answer_ledger.h"

#include <csignal>

namespace con {

namespace {

volatile sig_atomic_t asked = 0;
volatile sig_atomic_t answered = 0;
volatile sig_atomic_t surplus = 0;
volatile sig_atomic_t unsettled_depth = 0;
// The signals put off, a bit each (two words: signal numbers up to 64).
volatile sig_atomic_t put_off[2] = {0, 0};

}  // namespace

void QuestionAsked() { asked = asked + 1; }

uint32_t AnswersRead(uint32_t answers) {
  uint32_t owed = AnswersOwed();
  uint32_t settled = answers < owed ? answers : owed;
  answered = answered + static_cast<sig_atomic_t>(settled);
  surplus = surplus + static_cast<sig_atomic_t>(answers - settled);
  return settled;
}

uint32_t AnswersOwed() { return static_cast<uint32_t>(asked - answered); }

uint32_t SurplusAnswers() { return static_cast<uint32_t>(surplus); }

UnsettledAnswers::UnsettledAnswers() { unsettled_depth = unsettled_depth + 1; }

UnsettledAnswers::~UnsettledAnswers() {
  unsettled_depth = unsettled_depth - 1;
  if (unsettled_depth != 0) return;
  for (int word = 0; word < 2; ++word) {
    while (put_off[word] != 0) {
      int bits = put_off[word];
      int bit = __builtin_ctz(static_cast<unsigned>(bits));
      put_off[word] = static_cast<int>(static_cast<unsigned>(bits) & ~(1u << bit));
      raise(word * 32 + bit + 1);
    }
  }
}

bool PutOffWhileUnsettled(int signal_number) {
  if (unsettled_depth == 0 || signal_number < 1 || signal_number > 64) return false;
  // The same signal put off twice is raised once, as the system merges a
  // signal pending twice.
  int word = (signal_number - 1) / 32, bit = (signal_number - 1) % 32;
  put_off[word] = put_off[word] | static_cast<int>(1u << bit);
  return true;
}

}  // namespace con
