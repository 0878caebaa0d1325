#pragma once
// A leveling curve: one value per level.
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework {

class LevelingStaticModel {
 public:
  virtual ~LevelingStaticModel() = default;

  std::string id;

  // A copy of the curve; empty for a record that carries none.
  std::vector<float> Curve() const { return curve; }

  static void Describe(platform::serial::Fields<LevelingStaticModel>& f);

 private:
  std::vector<float> curve;
};

}  // namespace framework
