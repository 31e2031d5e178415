#include "console/terminal/output/capability_costs.h"

#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

std::vector<uint8_t>& CapabilityCosts::CostsOf(const std::string& capability, int parameters) {
  for (Remembered& r : remembered_)
    if (r.Capability == &capability && r.Parameters == parameters) return r.Costs;
  remembered_.push_back(Remembered{&capability, parameters, {}});
  return remembered_.back().Costs;
}

unsigned CapabilityCosts::Remember(const std::string& capability, std::initializer_list<int> parameters, size_t at) {
  std::vector<uint8_t>& costs = CostsOf(capability, static_cast<int>(parameters.size()));
  if (costs.size() <= at) costs.resize((at / SecondLimit + 1) * SecondLimit, 0);
  if (costs[at] != 0) return costs[at];
  scratch_.clear();
  ExpandParameters(capability, parameters, scratch_);
  auto cost = static_cast<unsigned>(scratch_.size());
  if (cost > 0 && cost < 256) costs[at] = static_cast<uint8_t>(cost);
  return cost;
}

unsigned CapabilityCosts::Of(const std::string& capability, int a) {
  if (capability.empty()) return None;
  if (a < 0 || a >= SecondLimit) return static_cast<unsigned>(Expanded(capability, {a}).size());
  return Remember(capability, {a}, static_cast<size_t>(a));
}

unsigned CapabilityCosts::Of(const std::string& capability, int a, int b) {
  if (capability.empty()) return None;
  if (a < 0 || b < 0 || a >= FirstLimit || b >= SecondLimit)
    return static_cast<unsigned>(Expanded(capability, {a, b}).size());
  return Remember(capability, {a, b}, static_cast<size_t>(a) * SecondLimit + static_cast<size_t>(b));
}

}  // namespace con
