#pragma once
// The kinds of condition the game's tutorials are authored from. Each answers one question
// about the game's state; those that need the level's player answer false without one.
#include <string>
#include <vector>

#include "game/meta/tutorial/TutorialSystem.h"
#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class BoosterAsset;

// The active scene object of that name among the loaded scenes, or none.
platform::SceneObject* FindActiveObjectNamed(std::string_view name);

// FindActiveObjectNamed for a condition asked every frame: the object found last answers
// while it is alive, active and so named, so a present object costs no search.
class ActiveObjectLookup {
 public:
  platform::SceneObject* Find(std::string_view name);

 private:
  platform::Ref<platform::SceneObject> _found;
};

// The loading curtain is down.
class LoadingScreenNotWorking : public TutorialCondition {
 public:
  bool IsMet() override;
};

class TutorialBoosterAmountCondition : public TutorialCondition {
 public:
  platform::AssetRef<BoosterAsset> _booster;
  int _requiredCount = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialBoosterAmountCondition>& f);
};

// Counts the items the train level systems collect from its first ask on: any item, or
// those of one collectable id. It keeps counting for the rest of its life.
class TutorialCollectablesCondition : public TutorialCondition {
 public:
  bool _anyCollectable = false;
  int _collectableId = 0;
  int _requiredCount = 0;
  bool IsMet() override;
  int CurrentCount() const { return _currentCount; }
  static void Describe(platform::serial::Fields<TutorialCollectablesCondition>& f);

 private:
  platform::Connection _collected;
  int _currentCount = 0;
  bool _initialized = false;
};

// Every listed tutorial is completed; an empty list holds.
class TutorialCompletedCondition : public TutorialCondition {
 public:
  std::vector<platform::Ref<TutorialController>> _tutorials;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialCompletedCondition>& f);
};

// A level runs and its name is the level number written in decimal digits.
class TutorialLevelCondition : public TutorialCondition {
 public:
  int _requiredLevel = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialLevelCondition>& f);
};

// The last level ended by an explosion or a collision with a wagon.
class TutorialLevelExitCondition : public TutorialCondition {
 public:
  bool IsMet() override;
};

class TutorialMovedDistanceCondition : public TutorialCondition {
 public:
  float _distance = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialMovedDistanceCondition>& f);
};

class TutorialObjectInSceneCondition : public TutorialCondition {
 public:
  std::string objectName;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialObjectInSceneCondition>& f);

 private:
  ActiveObjectLookup _lookup;
};

class TutorialObjectNotInSceneCondition : public TutorialCondition {
 public:
  std::string objectName;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialObjectNotInSceneCondition>& f);

 private:
  ActiveObjectLookup _lookup;
};

class TutorialPendingStartsCondition : public TutorialCondition {
 public:
  int amount = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialPendingStartsCondition>& f);
};

class TutorialPlayerModelLevelCondition : public TutorialCondition {
 public:
  int _requiredLevel = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialPlayerModelLevelCondition>& f);
};

// The player is nearer than `distance` to `position` (strictly).
class TutorialPointAtDistanceCondition : public TutorialCondition {
 public:
  platform::Vec3 position{0};
  float distance = 0;
  bool IsMet() override;
  static void Describe(platform::serial::Fields<TutorialPointAtDistanceCondition>& f);
};

class TutorialTrainNotStoppedCondition : public TutorialCondition {
 public:
  bool IsMet() override;
};

// The level's win panel is on screen.
class TutorialWinMenuEnabled : public TutorialCondition {
 public:
  bool IsMet() override;
};

void RegisterTutorialConditions();

}  // namespace game
