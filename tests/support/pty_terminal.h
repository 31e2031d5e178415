// A program running in a pseudo-terminal, watched through a real terminal
// emulator (libvterm): what a person would see, and what the program sent.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/virtual_screen.h"

class PtyTerminal {
 public:
  PtyTerminal(int columns, int rows);
  ~PtyTerminal();

  enum class Session {
    Leader,  // the program leads the terminal's session
    Job,     // a shell-like parent leads it and the program runs as its job
  };
  // The terminal's name the program is given in TERM ("xterm-256color"
  // unless set), so a test decodes the same way on every machine.
  void NameTerminal(std::string name) { name_ = std::move(name); }
  // The locale the program is given in LC_ALL ("C.UTF-8" unless set; an
  // empty name: none of LC_ALL, LC_CTYPE and LANG set).
  void NameLocale(std::string name) { locale_ = std::move(name); }
  // Starts `program` in `directory` with the terminal as its standard
  // input, output and error. As a job, Ctrl+Z can stop it, as in a shell
  // (a session leader's own group is orphaned and ignores it).
  void Start(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
             Session session = Session::Leader);
  void Type(std::string_view bytes);
  // Answers the kitty keyboard protocol's query, as kitty, foot and others
  // do (the emulator itself answers the other queries).
  void SpeakKeyboardProtocol() { keyboard_protocol_ = true; }
  // Answers the background-colour query ("rgb:ffff/ffff/ffff" for a light
  // theme); unless called, the query goes unanswered, as urxvt and many
  // others leave it.
  void AnswerBackground(std::string colour) { background_answer_ = std::move(colour); }
  // The program is started with at most `bytes` of address space (0: no
  // limit), so its memory runs out where a test wants it to.
  void LimitAddressSpace(size_t bytes) { address_space_ = bytes; }
  // The program is started with the hangup signal ignored (nohup, a
  // session manager).
  void IgnoreHangUp() { ignore_hangup_ = true; }
  // The terminal goes away (its window closed, the link dropped): the
  // master side is closed; nothing more is read or typed.
  void Close();
  // The terminal grows its window when the program asks it to ("CSI 8 ;
  // rows ; columns t"), as xterm does; unless called, it keeps its size.
  void GrowOnRequest() { grow_on_request_ = true; }
  // The terminal's answers to the program's questions are held back, as a
  // slow link or a busy terminal holds them, until SendHeldAnswers; never
  // sent if it is not called.
  void HoldAnswers() { holding_answers_ = true; }
  // What is held so far.
  const std::string& HeldAnswers() const { return held_answers_; }
  // Sends what was held, in `pieces` writes `pause_ms` apart (reading the
  // terminal meanwhile), and answers at once from then on.
  void SendHeldAnswers(int pieces = 1, int pause_ms = 0);
  // Feeds the emulator what the program sends until `ready()` or the time is up.
  bool WaitUntil(const std::function<bool()>& ready, int milliseconds = 5000);
  bool WaitForText(std::string_view text, int milliseconds = 5000);
  // Reads for a while, whatever comes.
  void Drain(int milliseconds);
  // The exit status, or -1 for a signal or a time-out; `signal` gets the
  // signal. Without reading, the terminal takes nothing the program sends
  // meanwhile, as a stalled link or a paused terminal would.
  enum class Reading { Yes, No };
  int WaitForExit(int milliseconds = 5000, int* signal = nullptr, Reading reading = Reading::Yes);
  void Kill(int signal_number);
  // Sends a signal to the program's process group (also when it runs as a
  // job), as `kill -SIG -pgid` from elsewhere would.
  void KillProgram(int signal_number);
  // As a shell's `fg`: the terminal to the stopped job, then a continue.
  void Foreground();
  // The terminal changes size, as a window resized by hand.
  void Resize(int columns, int rows);
  // The terminal claims a size its screen does not have (the emulator
  // keeps its own), as a hostile or broken terminal may; no signal.
  void ClaimSize(int columns, int rows);
  // The terminal's foreground process group: the program.
  pid_t ForegroundGroup() const;
  // Whether the program is stopped.
  bool Stopped() const;
  // Whether the program has ended, without waiting: its exit status goes
  // to `status` (-1 for a signal).
  bool Ended(int& status);
  // The terminal's side of the pseudo-terminal, for a test that reads and
  // writes it itself (an emulated line in between).
  int Master() const { return master_; }
  // The program's process (the job when it runs as one); -1 before Start.
  pid_t ProgramPid() const;
  // Forgets what the emulator shows, as a shell's output would overwrite it.
  void ClearScreen() { screen_.Feed("\x1b[H\x1b[2J"); }
  // Shows bytes on the emulator as if another program had written them.
  void Feed(std::string_view bytes) { screen_.Feed(bytes); }

  std::string Row(int row) const { return screen_.Row(row); }
  std::string Screen() const { return screen_.Screen(); }
  int Foreground(int column, int row) const { return screen_.Foreground(column, row); }
  int Background(int column, int row) const { return screen_.Background(column, row); }
  void Cursor(int& column, int& row) const { screen_.Cursor(column, row); }
  const std::string& Received() const { return received_; }
  // The modes the program leaves on the terminal.
  termios Modes() const;
  // What waits to be read on the terminal once the program is gone: what
  // the shell would read next as typed.
  std::string UnreadInput();

 private:
  static void AnswerProgram(const char* bytes, size_t length, void* user);
  void Answer(std::string_view bytes);
  bool Pump(int milliseconds);

  int master_ = -1, slave_ = -1;
  std::atomic<pid_t> pid_{-1};  // read by a test's signalling thread
  VirtualScreen screen_;
  std::string received_;
  std::string name_ = "xterm-256color";
  std::string locale_ = "C.UTF-8";
  Session session_ = Session::Leader;
  mutable pid_t job_pid_ = -1;
  bool keyboard_protocol_ = false;
  std::string background_answer_;
  bool holding_answers_ = false;
  bool ignore_hangup_ = false;
  bool grow_on_request_ = false;
  size_t address_space_ = 0;
  std::string held_answers_;
  // The bytes typed last end inside a key's sequence; answers wait for
  // its end.
  bool inside_typed_sequence_ = false;
  std::string deferred_answers_;
  long long typed_at_ms_ = 0;
  static constexpr long long PieceWaitMs = 60;
};
