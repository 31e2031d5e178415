// What a parameterized capability costs in bytes for given parameters,
// remembered once worked out: the presenter weighs many moves, erases and
// scrolls a frame, and expanding each string every time would cost more
// than all the rest of its work.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace con {

class CapabilityCosts {
 public:
  static constexpr unsigned None = ~0u >> 1;  // the capability is absent

  // A capability without parameters: its length.
  static unsigned Of(const std::string& capability) {
    return capability.empty() ? None : static_cast<unsigned>(capability.size());
  }
  unsigned Of(const std::string& capability, int a) {
    if (capability.empty()) return None;
    if (a < 0 || a >= SecondLimit) return WorkOut(capability, {a});
    return Remember(capability, {a}, static_cast<size_t>(a));
  }
  unsigned Of(const std::string& capability, int a, int b) {
    if (capability.empty()) return None;
    if (a < 0 || b < 0 || a >= FirstLimit || b >= SecondLimit) return WorkOut(capability, {a, b});
    return Remember(capability, {a, b}, static_cast<size_t>(a) * SecondLimit + static_cast<size_t>(b));
  }

 private:
  // Remembered for parameters below these; others are worked out each time.
  static constexpr int FirstLimit = 512, SecondLimit = 1024;

  struct Remembered {
    const std::string* Capability;
    int Parameters;
    std::vector<uint8_t> Costs;  // 0: not worked out yet; by a, or a * SecondLimit + b
  };
  // The costs kept for a capability with that many parameters, found by
  // the capability's address in a small table (slots of remembered_).
  std::vector<uint8_t>& CostsOf(const std::string& capability, int parameters) {
    auto key = reinterpret_cast<uintptr_t>(&capability) / sizeof(std::string) * 2 + static_cast<uintptr_t>(parameters);
    for (size_t slot = key % Slots;; slot = (slot + 1) % Slots) {
      int8_t index = slot_[slot];
      if (index < 0) return Add(capability, parameters, slot);
      Remembered& r = remembered_[static_cast<size_t>(index)];
      if (r.Capability == &capability && r.Parameters == parameters) return r.Costs;
    }
  }
  std::vector<uint8_t>& Add(const std::string& capability, int parameters, size_t slot);
  unsigned Remember(const std::string& capability, std::initializer_list<int> parameters, size_t at) {
    std::vector<uint8_t>& costs = CostsOf(capability, static_cast<int>(parameters.size()));
    if (at < costs.size() && costs[at] != 0) return costs[at];
    return WorkOutAndKeep(capability, parameters, costs, at);
  }
  unsigned WorkOutAndKeep(const std::string& capability, std::initializer_list<int> parameters,
                          std::vector<uint8_t>& costs, size_t at);
  unsigned WorkOut(const std::string& capability, std::initializer_list<int> parameters);

  static constexpr size_t Slots = 64;
  std::vector<Remembered> remembered_;
  std::array<int8_t, Slots> slot_ = MakeEmptySlots();
  static constexpr std::array<int8_t, Slots> MakeEmptySlots() {
    std::array<int8_t, Slots> slots{};
    for (int8_t& slot : slots) slot = -1;
    return slots;
  }
  std::vector<uint8_t> unkept_;  // for a capability past the table's room
  std::string scratch_;
};

}  // namespace con
