#pragma once
// One booster kind as authored content, and the fixed table from kind to its effect: one
// controller per kind for the whole process, shared by every asset of that kind.
#include <string>

#include "game/core/VondleGameConstants.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace game {

class IBoosterController {
 public:
  virtual ~IBoosterController() = default;
  virtual void Use() = 0;
};

class IBoosterStatus {
 public:
  virtual ~IBoosterStatus() = default;
  virtual bool InUse() const = 0;
  // The part of the duration still left, 0..1.
  virtual float Progress() const = 0;
};

class ICancellableBooster {
 public:
  virtual ~ICancellableBooster() = default;
  virtual void Cancel() = 0;
};

class BoosterAsset {
 public:
  std::string name;  // the asset's object name, reported at the end of a level
  IGB_Boosters Type = IGB_Boosters::MAGNET;
  std::string Sprite;  // icon path
  platform::AssetRef<platform::Template> PickupTemplate;
  int UnlockLevel = 99;

  IBoosterController& Controller() const;
  static IBoosterController& ControllerOf(IGB_Boosters kind);
  // Cancels every booster that runs a routine, so none outlives its level.
  static void CancelAll();

  static void Describe(platform::serial::Fields<BoosterAsset>& f);
};

}  // namespace game
