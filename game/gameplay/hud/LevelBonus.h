#pragma once
// A HUD bar that fills with the share of the level's collectables eaten and hands out a
// booster at each of its steps: the step's icon shrinks away, a copy flies off the bar and
// the booster is used when it lands. Active only at the game level MIN_LEVEL, so in play
// it stays hidden.
#include <climits>
#include <vector>

#include "game/core/LevelModel.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace platform

namespace game {

class LevelBonus : public platform::Component {
 public:
  static constexpr int MIN_LEVEL = INT_MAX;

  platform::Ref<platform::SceneObject> _levelBonusVisualObject;
  platform::Ref<platform::Transform> _imageToClone;
  platform::Ref<platform::ui::RectTransform> _levelBonusProgressBar;
  std::vector<BonusModel> _defaultBonus;
  std::vector<platform::AssetRef<BoosterAsset>> _avaiableBoosterAssets;

  static LevelBonus* Instance();
  bool IsActive() const;
  float CurrentPercentCompleted() const { return _currentPercentCompleted; }
  int CurrentBonus() const { return _currentBonus; }
  void InitializeLevel();
  // Counts one eaten collectable; the argument is not used.
  void Collect(int count);
  // The share of `total` that `collected` fills; a total of 0 or less shows full.
  static float Share(int collected, int total);

  static void Describe(platform::serial::Fields<LevelBonus>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  const BoosterAsset* AssetOf(IGB_Boosters kind) const;
  void GiveDue();
  void Give(size_t step);

  int _currentBonus = 0;
  int _currentCollectedCount = 0;
  float _currentPercentCompleted = 0;
  std::vector<BonusModel> _bonus;
  // Parallel to _bonus: a step whose kind has no asset has no icon.
  std::vector<platform::Ref<platform::Transform>> _createdImages;
};

}  // namespace game
