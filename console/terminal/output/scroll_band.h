// A band of the terminal's rows scrolled by the terminal itself.
#pragma once

namespace con {

// Rows `Top`..`Bottom` scrolled by `Shift` rows (down when positive); the
// rows it uncovers are inside the band.
struct ScrollBand {
  int Top = 0, Bottom = 0, Shift = 0;
  friend bool operator==(const ScrollBand&, const ScrollBand&) = default;
};

}  // namespace con
