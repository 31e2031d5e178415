// What a parameterized capability costs in bytes for given parameters,
// remembered once worked out: the presenter weighs many moves, erases and
// scrolls a frame, and expanding each string every time would cost more
// than all the rest of its work.
#pragma once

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
  unsigned Of(const std::string& capability, int a);
  unsigned Of(const std::string& capability, int a, int b);

 private:
  // Remembered for parameters below these; others are worked out each time.
  static constexpr int FirstLimit = 512, SecondLimit = 1024;

  struct Remembered {
    const std::string* Capability;
    int Parameters;
    std::vector<uint8_t> Costs;  // 0: not worked out yet; by a, or a * SecondLimit + b
  };
  std::vector<uint8_t>& CostsOf(const std::string& capability, int parameters);
  unsigned Remember(const std::string& capability, std::initializer_list<int> parameters, size_t at);

  std::vector<Remembered> remembered_;
  std::string scratch_;
};

}  // namespace con
