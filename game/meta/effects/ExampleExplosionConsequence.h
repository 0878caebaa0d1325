/*
 * Pairs a fixed message with an override of the consequence hook, and registers no fields in
 * Describe, so the component carries no settings of its own.
 */
#pragma once
// The game's one consequence: a log line.
#include "game/meta/effects/IExplosionConsequence.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class ExampleExplosionConsequence : public platform::Component, public IExplosionConsequence {
 public:
  static constexpr const char* MESSAGE = "Explosion consequence executed";
  void ApplyExplosionConsequence() override;
  static void Describe(platform::serial::Fields<ExampleExplosionConsequence>&) {}
};

}  // namespace game
