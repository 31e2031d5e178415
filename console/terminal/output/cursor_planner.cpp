/*
 * Works out the cheapest cursor move and then spells it out. Cheapest splits a move into a way to
 * the row and a way across it, adds up their byte costs and keeps the lowest in a Plan; Append
 * turns that Plan into bytes. Both must be given the same start and target, since the Plan holds
 * only the ways and not the distances.
 */
#include "console/terminal/output/cursor_planner.h"

#include <cstdlib>

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

CursorPlanner::CursorPlanner(const OutputCapabilities& capabilities, CapabilityCosts& costs)
    : out_(capabilities), costs_(costs), down_is_line_feed_(capabilities.Down.find('\n') != std::string::npos) {}

void CursorPlanner::AcrossRow(int from, int x, bool same_row, unsigned rewrite, unsigned& cost, Across& way) {
  cost = 0;
  way = Across::None;
  if (from == x) return;
  cost = NoWay;
  auto option = [&](unsigned c, Across w) {
    // Strictly less, so at equal cost the way offered first stays; an absent one costs NoWay, the
    // starting value, and is not taken.
    if (c < cost) cost = c, way = w;
  };
  option(costs_.Of(out_.ColumnAddress, x), Across::ColumnAddress);
  unsigned cr = CapabilityCosts::Of(out_.CarriageReturn);
  if (x == 0) option(cr, Across::Return);
  if (x > from) {
    option(costs_.Of(out_.RightBy, x - from), Across::RightBy);
    option(Steps(out_.Right, x - from), Across::RightSteps);
  }
  if (x > 0) {
    // Going back to column 0 can beat a long way left: from 170 to 2, a one-byte return and ESC [
    // 2 C make 5 bytes, where ESC [ 168 D takes 6.
    option(Add(cr, costs_.Of(out_.RightBy, x)), Across::ReturnRightBy);
    option(Add(cr, Steps(out_.Right, x)), Across::ReturnRightSteps);
  }
  if (from > x) {
    option(costs_.Of(out_.LeftBy, from - x), Across::LeftBy);
    option(Steps(out_.Left, from - x), Across::LeftSteps);
  }
  // Writing cells moves the cursor only to the right, and the cells to write lie on the row it is
  // on.
  if (same_row && x > from) option(rewrite, Across::Rewrite);
}

CursorPlanner::Plan CursorPlanner::Cheapest(bool known, int from_x, int from_y, int x, int y, unsigned rewrite) {
  Plan best;
  auto consider = [&best](unsigned cost, Rows rows, Across across) {
    if (cost < best.Cost) best = Plan{cost, rows, across};
  };
  // The row goes before the column, as terminfo's cursor_address takes them.
  consider(costs_.Of(out_.CursorAddress, y, x), Rows::Absolute, Across::None);
  unsigned cost;
  Across across;
  // Home needs no known start, so besides the absolute move it is the only way out of an unknown
  // position. From a known one it is weighed only for the corner itself.
  if (!out_.Home.empty() && (x == 0 || !known) && y == 0) {
    AcrossRow(0, x, false, NoWay, cost, across);
    consider(Add(CapabilityCosts::Of(out_.Home), cost), Rows::Home, across);
  }
  if (!known) return best;
  if (from_y == y) {
    AcrossRow(from_x, x, true, rewrite, cost, across);
    consider(cost, Rows::Same, across);
    return best;
  }
  AcrossRow(from_x, x, false, NoWay, cost, across);
  unsigned across_cost = cost;
  Across across_way = across;
  int rows = std::abs(y - from_y);
  if (y < from_y) {
    consider(Add(costs_.Of(out_.UpBy, rows), across_cost), Rows::UpBy, across_way);
    consider(Add(Steps(out_.Up, rows), across_cost), Rows::UpSteps, across_way);
  } else {
    consider(Add(costs_.Of(out_.DownBy, rows), across_cost), Rows::DownBy, across_way);
    if (!down_is_line_feed_) consider(Add(Steps(out_.Down, rows), across_cost), Rows::DownSteps, across_way);
    // From (10, 5) to (0, 6), a one-byte return and a one-byte line feed cost 2, against 6 for ESC
    // [ 7 ; 1 H.
    if (!out_.CarriageReturn.empty() && !out_.Down.empty()) {
      // To the first column, then down: right in either output mode.
      AcrossRow(0, x, false, NoWay, cost, across);
      consider(Add(Add(CapabilityCosts::Of(out_.CarriageReturn), Steps(out_.Down, rows)), cost), Rows::NewLines,
               across);
    }
  }
  consider(Add(costs_.Of(out_.RowAddress, y), across_cost), Rows::RowAddress, across_way);
  return best;
}

void CursorPlanner::Append(const Plan& plan, int from_x, int from_y, int x, int y, std::string& out) {
  auto repeat = [&out](const std::string& step, int n) {
    for (int i = 0; i < n; ++i) out += step;
  };
  // The column where the row part leaves the cursor: Home and NewLines end at 0, and the distance
  // across must be counted from there, not from from_x.
  int column = from_x;
  switch (plan.Vertical) {
    case Rows::Absolute: ExpandParameters(out_.CursorAddress, {y, x}, out); return;
    case Rows::Home:
      out += out_.Home;
      column = 0;
      break;
    case Rows::Same: break;
    case Rows::UpBy: ExpandParameters(out_.UpBy, {from_y - y}, out); break;
    case Rows::UpSteps: repeat(out_.Up, from_y - y); break;
    case Rows::DownBy: ExpandParameters(out_.DownBy, {y - from_y}, out); break;
    case Rows::DownSteps: repeat(out_.Down, y - from_y); break;
    case Rows::RowAddress: ExpandParameters(out_.RowAddress, {y}, out); break;
    case Rows::NewLines:
      out += out_.CarriageReturn;
      repeat(out_.Down, y - from_y);
      column = 0;
      break;
  }
  switch (plan.Horizontal) {
    case Across::None:
    case Across::Rewrite: break;
    case Across::Return: out += out_.CarriageReturn; break;
    case Across::ColumnAddress: ExpandParameters(out_.ColumnAddress, {x}, out); break;
    case Across::RightBy: ExpandParameters(out_.RightBy, {x - column}, out); break;
    case Across::RightSteps: repeat(out_.Right, x - column); break;
    case Across::LeftBy: ExpandParameters(out_.LeftBy, {column - x}, out); break;
    case Across::LeftSteps: repeat(out_.Left, column - x); break;
    // Counted from column 0 after the return, hence x and not x - column.
    case Across::ReturnRightBy:
      out += out_.CarriageReturn;
      ExpandParameters(out_.RightBy, {x}, out);
      break;
    case Across::ReturnRightSteps:
      out += out_.CarriageReturn;
      repeat(out_.Right, x);
      break;
  }
}

}  // namespace con
