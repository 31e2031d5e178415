/*
 * Adds capabilities and cursor moves to a Sending: the cost is counted either way, the bytes only
 * when there is a string to take them. PutMove updates the tracked cursor in both cases, so moves
 * weighed in a row start where the last one ended.
 */
#include "console/terminal/output/capability_writer.h"

#include "console/terminal/output/glyphs.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

void CapabilityWriter::Put(const std::string& capability, std::initializer_list<int> parameters, Sending& sending) {
  if (parameters.size() == 0) {
    sending.Cost += static_cast<unsigned>(capability.size());
  } else {
    const int* p = parameters.begin();
    sending.Cost += parameters.size() == 1 ? costs_.Of(capability, p[0]) : costs_.Of(capability, p[0], p[1]);
  }
  if (sending.Bytes != nullptr) ExpandParameters(capability, parameters, *sending.Bytes);
}

void CapabilityWriter::PutMove(int x, int y, Sending& sending, unsigned rewrite, const Cell* shown_row) {
  TerminalCursor& cursor = sending.Where;
  if (cursor.Known && cursor.X == x && cursor.Y == y) return;
  CursorPlanner::Plan plan = planner_.Cheapest(cursor.Known, cursor.X, cursor.Y, x, y, rewrite);
  sending.Cost += plan.Cost;
  if (sending.Bytes != nullptr) {
    if (plan.Horizontal == CursorPlanner::Across::Rewrite) {
      // Only a caller that passes a rewrite cost can get this plan, so it must pass shown_row too.
      for (int i = cursor.X; i < x; ++i) sending.Bytes->append(GlyphOf(shown_row[i].Char).View());
    } else {
      pen_.BeforeMove(*sending.Bytes);
      planner_.Append(plan, cursor.X, cursor.Y, x, y, *sending.Bytes);
    }
  }
  cursor = TerminalCursor{true, x, y};
}

void CapabilityWriter::PutCounted(const std::string& counted, const std::string& single, int count, Sending& sending) {
  unsigned by_count = costs_.Of(counted, count);
  // An absent counted string costs None, so the single one wins; at equal length the counted one
  // does, as with 2 bytes sent twice against 4.
  if (!single.empty() && single.size() * static_cast<size_t>(count) < by_count) {
    for (int i = 0; i < count; ++i) Put(single, {}, sending);
  } else {
    Put(counted, {count}, sending);
  }
}

}  // namespace con
