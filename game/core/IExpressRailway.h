#pragma once
// The express railway season as a level sees it: the element the player collects now,
// whose icon flies to the HUD, and where the items a level leaves pending go.
// ExpressRailwaySystem serves it.
#include <string>

#include "platform/serial/Serial.h"

namespace game {

struct ExpressRailwayElement {
  std::string Icon;
  std::string Visual;
  static void Describe(platform::serial::Fields<ExpressRailwayElement>& f) {
    f("Icon", &ExpressRailwayElement::Icon);
    f("Visual", &ExpressRailwayElement::Visual);
  }
};

class IExpressRailway {
 public:
  static IExpressRailway* Current();

  virtual ~IExpressRailway() = default;
  // The element at the player's railway counter.
  virtual const ExpressRailwayElement& GetCurrentElement() const = 0;
  // Counts express items toward the ladder's current step.
  virtual void AddObjects(int count) = 0;
};

}  // namespace game
