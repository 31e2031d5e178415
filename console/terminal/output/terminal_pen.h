// The terminal's current colours, and the fewest capabilities that change
// them to a console attribute's.
//
// Colours go out as the description allows: palette indices 0-15 where it
// has 16 or more; with 8, a bright foreground is the base colour in bold
// (as 8-colour consoles show bright text; only the base colour where the
// description forbids bold with colour, `ncv`) and a bright background its
// base colour; with none, nothing at all. The console's own colours go out as
// the terminal's defaults only where the terminal's default colours are
// the console's (a dark background); elsewhere they are painted.
#pragma once

#include <cstdint>
#include <string>

#include "console/terminal/output/output_capabilities.h"

namespace con {

class TerminalPen {
 public:
  TerminalPen(const OutputCapabilities& capabilities, uint16_t own_attribute);

  // Whether the console's own colours are painted explicitly.
  void PaintOwnColours(bool paint);
  // The terminal's colours are not known (at start, after it lost them).
  void Forget() { known_ = false; }

  // The pen a cell in `attribute` is written with.
  void Set(uint16_t attribute, std::string& out);
  // The pen erases and scrolls fill with the console's own blank in: the
  // terminal's default background, or with `bce` the own one painted.
  // False when no pen does that (own colours painted, no `bce`).
  bool SetForErase(std::string& out);
  bool ErasesMakeOwnBlanks() const { return !paint_own_ || capabilities_.EraseInBackground; }
  // Whether a cell in `attribute`, written now, shows its colours; only its
  // background when `blank`.
  bool Shows(uint16_t attribute, bool blank) const;
  // Bold off where the cursor may not move with it on (or may be on: a pen
  // not known is reset).
  void BeforeMove(std::string& out);

 private:
  struct Colours {
    int Foreground, Background;  // palette indices; -1 the terminal's default
    bool Bold;
    friend bool operator==(const Colours&, const Colours&) = default;
  };
  Colours Wanted(uint16_t attribute) const;
  void Reset(std::string& out);

  const OutputCapabilities& capabilities_;
  uint16_t own_attribute_;
  bool paint_own_ = false;
  bool known_ = false;
  Colours now_{-1, -1, false};
};

}  // namespace con
