// The cheapest way, in bytes, to move a terminal's cursor, among the moves
// its description declares: an absolute move or home; a row by count, by
// steps or by address (then across the row); carriage return and line
// feeds; across a row by count, by steps, by column address, from the
// first column, or by writing the cells between again ("rewrite", whose
// cost only the caller knows).
//
// A line feed may also return to the first column (the output modes may
// turn it into CR LF), so a one-row-down that is a line feed is used only
// after a carriage return.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/output/capability_costs.h"
#include "console/terminal/output/output_capabilities.h"

namespace con {

class CursorPlanner {
 public:
  enum class Rows { Absolute, Home, Same, UpBy, UpSteps, DownBy, DownSteps, RowAddress, NewLines };
  enum class Across {
    None,
    Return,
    ColumnAddress,
    RightBy,
    RightSteps,
    LeftBy,
    LeftSteps,
    ReturnRightBy,
    ReturnRightSteps,
    Rewrite
  };
  struct Plan {
    unsigned Cost = NoWay;
    Rows Vertical = Rows::Absolute;
    Across Horizontal = Across::None;
  };
  static constexpr unsigned NoWay = CapabilityCosts::None;
  // Two costs together: NoWay where either is.
  static unsigned Add(unsigned a, unsigned b) { return a >= NoWay || b >= NoWay ? NoWay : a + b; }

  CursorPlanner(const OutputCapabilities& capabilities, CapabilityCosts& costs);

  // From (from_x, from_y), or from nowhere known, to (x, y). `rewrite` is
  // what rewriting the cells between costs on the same row (NoWay: not
  // possible). NoWay when the terminal cannot get there.
  Plan Cheapest(bool known, int from_x, int from_y, int x, int y, unsigned rewrite = NoWay);
  // Appends the plan's bytes, all but a rewrite's (the caller writes the cells).
  void Append(const Plan& plan, int from_x, int from_y, int x, int y, std::string& out);

 private:
  // The cheapest way across one row from column `from` to `x`.
  void AcrossRow(int from, int x, bool same_row, unsigned rewrite, unsigned& cost, Across& way);
  unsigned Steps(const std::string& step, int n) const {
    return step.empty() ? NoWay : static_cast<unsigned>(step.size()) * static_cast<unsigned>(n);
  }

  const OutputCapabilities& out_;
  CapabilityCosts& costs_;
  bool down_is_line_feed_;
};

}  // namespace con
