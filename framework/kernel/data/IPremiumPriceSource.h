#pragma once
// What the profile controller needs of the building system: the premium-resource price
// of an amount of a named resource.
#include <cstdint>
#include <string>

namespace framework {

class IPremiumPriceSource {
 public:
  virtual ~IPremiumPriceSource() = default;
  virtual int32_t GetPremiumForResource(const std::string& resourceName, int32_t amount) = 0;
};

}  // namespace framework
