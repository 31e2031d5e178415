// The terminal's modes as the program found them, and the way back.
//
// The terminal is taken (raw), lent back for a suspension, or given back
// for good; once given back it is never taken again, whatever signal comes.
// Every call is async-signal-safe (tcsetattr, fcntl, poll and write only),
// finishes its work before the new state counts, and never waits long: the
// modes come back at once, and the closing bytes are given up when the
// terminal does not take them within a short while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace con {

// Saves the modes of `tty_fd` and enters raw input: no echo, no line
// editing, reads that never wait. Ctrl+C and Ctrl+Z keep their signals.
// The closing bytes go to `output_fd` (none when it is -1).
bool EnterRawMode(int tty_fd, int output_fd);

// Switches a terminal mode on for as long as the terminal is taken: `on`
// now and after every stop, `off` whenever it is given back. False when
// the terminal is not taken (or too many modes are on). A mode that
// changes how keys are reported (the keyboard protocol: a key's release
// comes after the stop it caused) has the terminal asked once more when
// it is given back, so that reports sent before the mode went off are
// read up to that answer and never reach the shell.
enum class KeyReports { Same, Change };
bool SwitchOn(const char* on, const char* off, KeyReports reports = KeyReports::Same);

// For a suspension: the modes as found, and raw again after it (only if
// the terminal was lent, not given back).
void LendTerminal();
void TakeTerminalBack();
bool TerminalLent();
// Whether the program's process group is the terminal's foreground group,
// so that the terminal is its to take (true when there is no terminal to
// ask, or none was taken).
bool TerminalInForeground();

// For good: the modes as found, the colours reset, a frame left open closed.
void RestoreTerminal();

// What the terminal still owes the program, so that nothing it sends ends
// up with the shell. Whenever the terminal is given back or lent, the
// modes are switched off first (the keyboard protocol popped); what waits
// to be read then came before the signal and is kept for the program.
// Then, where a mode changed how keys are reported, one more question is
// asked; every answer still owed (answer_ledger.h) is read, each waited
// for the answer wait from when it was asked. What comes meanwhile was
// typed after the signal, for the shell: it goes back into the
// terminal's input (TIOCSTI) when the modes are given back, in the order
// typed, where the system lets a program do that. No answer owed, no
// wait.
//
// A device-attributes question went out at `now_ms` (at start-up, or
// after a frame: one at a time).
void AskedDeviceAttributes(int64_t now_ms);
// An answer came: the terminal answers these questions.
void DeviceAttributesAnswered();
// The answer wait until the line is known, and its least.
constexpr int64_t FenceWaitMs = 1000;
// How long an answer may take, from when it was asked: it follows the
// round trip and how slow the line is, so no question of ours is still on
// its way when the terminal is given back (at least FenceWaitMs).
void SetAnswerWaitMs(int64_t milliseconds);
// Whether the wait has read bytes the program has not taken yet (cheap:
// no signal need be held to ask).
bool ReadWhileWaitingKept();
// What the wait read, with the answers and key reports among them, for
// the program to decode: at most `capacity` bytes into `into`, and the
// count. Call it with the terminal's signals held.
size_t TakeReadWhileWaiting(char* into, size_t capacity);

// Bytes the program read that were typed for the shell (after the Escape
// that ends the game): when the terminal is given back they go into its
// input first, the terminal's replies among them left out. Call it with
// the terminal's signals held.
void TypedForTheShell(std::string_view bytes);

// Frames are wrapped in synchronized updates: a frame a signal cuts short
// is closed on the way out (and only then: a terminal may complain of a
// close with no frame open).
void SynchronizedFrames();

// The signal the terminal driver sends for `character` typed, by the modes
// as found: SIGINT for their interrupt character (Ctrl+C), SIGQUIT for
// quit (Ctrl+\), SIGTSTP for suspend (Ctrl+Z), when they had signals on;
// 0 for any other. A terminal that sends these keys as key events (the
// kitty keyboard protocol) leaves the driver nothing to act on.
int SignalOfCharacter(uint8_t character);

}  // namespace con
