#include "console/terminal/output/capability_costs.h"

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

// The table is never more than half full, so a search always ends; past
// that, costs are worked out each time (the presenter weighs a dozen or
// so capabilities).
std::vector<uint8_t>& CapabilityCosts::Add(const std::string& capability, int parameters, size_t slot) {
  if (remembered_.size() >= Slots / 2) {
    unkept_.clear();
    return unkept_;
  }
  slot_[slot] = static_cast<int8_t>(remembered_.size());
  remembered_.push_back(Remembered{&capability, parameters, {}});
  return remembered_.back().Costs;
}

unsigned CapabilityCosts::WorkOutAndKeep(const std::string& capability, std::initializer_list<int> parameters,
                                         std::vector<uint8_t>& costs, size_t at) {
  if (costs.size() <= at) costs.resize((at / SecondLimit + 1) * SecondLimit, 0);
  unsigned cost = WorkOut(capability, parameters);
  if (cost > 0 && cost < 256) costs[at] = static_cast<uint8_t>(cost);
  return cost;
}

unsigned CapabilityCosts::WorkOut(const std::string& capability, std::initializer_list<int> parameters) {
  scratch_.clear();
  ExpandParameters(capability, parameters, scratch_);
  return static_cast<unsigned>(scratch_.size());
}

}  // namespace con
