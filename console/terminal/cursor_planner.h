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

#include "console/terminal/output_capabilities.h"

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
  static constexpr unsigned NoWay = ~0u >> 1;

  explicit CursorPlanner(const OutputCapabilities& capabilities);

  // From (from_x, from_y), or from nowhere known, to (x, y). `rewrite` is
  // what rewriting the cells between costs on the same row (NoWay: not
  // possible). NoWay when the terminal cannot get there.
  Plan Cheapest(bool known, int from_x, int from_y, int x, int y, unsigned rewrite = NoWay);
  // Appends the plan's bytes, all but a rewrite's (the caller writes the cells).
  void Append(const Plan& plan, int from_x, int from_y, int x, int y, std::string& out);

  // What a capability costs with these parameters, in bytes.
  unsigned CostOf(const std::string& capability, int a);
  unsigned CostOf(const std::string& capability, int a, int b);

 private:
  // The cheapest way across one row from column `from` to `x`.
  void AcrossRow(int from, int x, bool same_row, unsigned rewrite, unsigned& cost, Across& way);
  // A counted capability's cost, cached by count.
  unsigned Counted(const std::string& capability, std::vector<unsigned>& cache, int n);
  unsigned Steps(const std::string& step, int n) const {
    return step.empty() ? NoWay : static_cast<unsigned>(step.size()) * static_cast<unsigned>(n);
  }

  const OutputCapabilities& out_;
  bool down_is_line_feed_;
  std::vector<unsigned> left_by_, right_by_, up_by_, down_by_, column_, row_;
  std::string scratch_;
};

}  // namespace con
