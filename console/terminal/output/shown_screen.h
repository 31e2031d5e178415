// What the terminal shows: its cells as the presenter last left them, and
// what is known of each row, worked out when first asked and kept until
// an operation here changes the row. The presenter changes the cells only
// through these operations, so the facts are never stale.
//
// A cell is known where it is Written; a cell not known is drawn before
// it is relied on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/output/scroll_band.h"

namespace con {

class ShownScreen {
 public:
  // `blank` is the console's own blank: what a clear or a scroll leaves
  // where erases leave the console's colours.
  ShownScreen(int width, int height, Cell blank);

  int Width() const { return width_; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  const Cell* Row(int y) const { return &cells_[Index(0, y)]; }

  // The frame the facts are worked out for: its first `columns` columns,
  // and how an erased cell looks (cell_look.h). Facts kept from before
  // stay where they still hold.
  void StartFrame(int columns, uint32_t plain_blank);

  // What the terminal was sent.
  void Write(int x, int y, const Cell& cell);
  void Unwrite(int x, int y);                               // the cell is no longer known
  void Erase(int y, int from, int to, const Cell* wanted);  // cells that now look as `wanted`
  void ReplaceRow(int y, const Cell* cells, int count);     // characters deleted in it
  void Scroll(const ScrollBand& band, const Cell& uncovered);
  void Clear(const Cell& cleared);  // every cell
  void ForgetAll();                 // nothing is known
  // Cells of row `y` from `from` to `to` that look as in `wanted` take its
  // bytes, so the next frame finds them the same at once.
  void TakeLookAlikes(int y, int from, int to, const Cell* wanted);

  // Of row `y` over the frame's columns: the hash of its bytes (RowHash);
  // what drawing it on a plain blank row costs and what erasing it costs
  // (cost_model.h); its first cell an erase would clear (-1: none).
  uint64_t Hash(int y) const { return facts_[y].Hash ? *facts_[y].Hash : WorkOutHash(y); }
  int64_t BlankCost(int y) const { return facts_[y].BlankCost ? *facts_[y].BlankCost : WorkOutBlankCost(y); }
  int64_t EraseCost(int y) const { return facts_[y].EraseCost ? *facts_[y].EraseCost : WorkOutEraseCost(y); }
  int FirstInk(int y) const { return facts_[y].FirstInk ? *facts_[y].FirstInk : WorkOutFirstInk(y); }
  // A plain blank row of the frame's width, the console's own blanks.
  const Cell* BlankRow() const { return blank_row_.data(); }

 private:
  struct Facts {
    std::optional<uint64_t> Hash;
    std::optional<int64_t> BlankCost, EraseCost;
    std::optional<int> FirstInk;
  };
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  // On every cell written: only the facts' "known" flags are cleared.
  void Changed(int y) {
    Facts& facts = facts_[y];
    facts.Hash.reset(), facts.BlankCost.reset(), facts.EraseCost.reset(), facts.FirstInk.reset();
  }
  uint64_t WorkOutHash(int y) const;
  int64_t WorkOutBlankCost(int y) const;
  int64_t WorkOutEraseCost(int y) const;
  int WorkOutFirstInk(int y) const;

  int width_;
  std::vector<Cell> cells_;
  mutable std::vector<Facts> facts_;
  std::vector<Cell> blank_row_;
  int columns_;
  uint32_t plain_blank_ = 0;
};

}  // namespace con
