// What the terminal owes the program: device-attributes questions asked
// and answers read, counted where they happen, so that the program's
// reads and the wait that reads up to the answers while the terminal is
// given back (in a signal's handler, terminal_modes.h) agree on how many
// are still on their way.
//
// A terminal answers in the order asked, one answer a question. An answer
// read while none is owed (a second display of the same session, a chain
// of multiplexers, another program asking on the same terminal) settles
// nothing: it is counted as surplus and never taken for an answer.
//
// Between taking bytes from the terminal and counting the answers among
// them, the count is unsettled: a handler that needs it (a stop, an
// ending signal) is put off until the count is settled, which is at most
// the decoding of one read. Every call is async-signal-safe.
#pragma once

#include <cstdint>

namespace con {

// A question went out.
void QuestionAsked();
// `answers` were read; returns how many of them were owed.
uint32_t AnswersRead(uint32_t answers);
// Questions whose answers have not been read.
uint32_t AnswersOwed();
// Answers read while none was owed, since the start.
uint32_t SurplusAnswers();

// From a read of the terminal until the answers in it are counted. A
// signal put off meanwhile is raised again when the outermost section
// ends.
class UnsettledAnswers {
 public:
  UnsettledAnswers();
  ~UnsettledAnswers();
  UnsettledAnswers(const UnsettledAnswers&) = delete;
  UnsettledAnswers& operator=(const UnsettledAnswers&) = delete;
};

// For a handler: whether the count can be trusted now; if not, the signal
// is put off (true) and the handler returns at once.
bool PutOffWhileUnsettled(int signal_number);

}  // namespace con
