#pragma once
// What a broken prop does next; BreakableObject runs the one on its object once.
namespace game {

class IExplosionConsequence {
 public:
  virtual ~IExplosionConsequence() = default;
  virtual void ApplyExplosionConsequence() = 0;
};

}  // namespace game
