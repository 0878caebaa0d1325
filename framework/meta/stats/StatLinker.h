#pragma once
// Linkers feed a share of another stat into a layer of the stat they are added to.
#include <cstdint>
#include <memory>

#include "framework/meta/stats/IStat.h"

namespace framework {

class Stat;

class StatLinker {
 public:
  StatLinker(std::shared_ptr<IStat> stat, EStatValueType valueType) : Stat(std::move(stat)), valueType(valueType) {}
  virtual ~StatLinker() = default;

  std::shared_ptr<IStat> Stat;  // the linked stat
  EStatValueType valueType;     // the layer read from the linked stat and changed on the target

  virtual void ApplyTo(framework::Stat& statToApply) = 0;
  virtual void UnApplyFrom(framework::Stat& statToApply) = 0;

 protected:
  static void Shift(framework::Stat& stat, EStatValueType layer, float delta);
};

// The linked stat's layer times the ratio, truncated toward zero.
class RatioBasedLinker : public StatLinker {
 public:
  RatioBasedLinker(std::shared_ptr<IStat> stat, EStatValueType valueType, float ratio)
      : StatLinker(std::move(stat), valueType), ratio(ratio) {}

  float ratio;

  // 0 while the linked stat is missing.
  int32_t Value() const;
  void ApplyTo(framework::Stat& statToApply) override;
  void UnApplyFrom(framework::Stat& statToApply) override;
};

}  // namespace framework
