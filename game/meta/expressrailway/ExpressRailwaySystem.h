#pragma once
// First cut of the express railway: its season elements and the one the player is on.
#include <string>
#include <vector>

#include "game/core/IExpressRailway.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class ExpressRailwaySystem : public platform::Component, public IExpressRailway {
 public:
  std::vector<ExpressRailwayElement> _elements{ExpressRailwayElement{}};

  static ExpressRailwaySystem* Instance();
  // The element at the player's railway counter, wrapping around the list.
  const ExpressRailwayElement& GetCurrentElement() const override;

  static void Describe(platform::serial::Fields<ExpressRailwaySystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
