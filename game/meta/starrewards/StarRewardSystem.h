#pragma once
// The daily star chests: chest level L holds L + 2 stars (with 3 for the first), and a full
// chest opens for one reward: 15 minutes of infinite lives for the first chest and every
// seventh, else coins or a booster drawn at random. A reward goes into the player record
// with the chest's move in one save; the view then only shows it. The first start on a
// later UTC day goes back to chest 1. It reports to the one IStarRewardListener on its
// own object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IStarRewards.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}
namespace platform::ui {
class Slider;
}

namespace game {

class BoosterAsset;

enum class StarRewardType { Coins = 0, Booster = 1, InfiniteLives = 2 };

struct StarReward {
  StarRewardType Type = StarRewardType::Coins;
  int Coins = 0;
  std::shared_ptr<const BoosterAsset> Booster;
};

class IStarRewardListener {
 public:
  virtual ~IStarRewardListener() = default;
  virtual void OnStarProgressChanged(int level, float progress, int current, int required) = 0;
  virtual void OnStarLevelChanged(int level, int required) = 0;
  // Shows a reward already in the record; onComplete when the show is over.
  virtual void OnStarReward(const StarReward& reward, std::function<void()> onComplete) = 0;
};

class StarRewardSystem : public platform::Component, public IStarRewards {
 public:
  static constexpr int INFINITE_LIVES_SECONDS = 900;

  int _initialStars = 3;
  std::vector<int> _coinRewards;
  std::vector<platform::AssetRef<BoosterAsset>> _boosterRewards;

  static StarRewardSystem* Instance();

  int RequiredStarsForLevel(int level) const;
  int RemainingStars() const;
  bool CompletedReward() const { return _completedReward; }
  void AddStars(int amount) override;
  // Back to chest 1 on the first start of a UTC day later than the last reset.
  void ResetIfNewDay();
  // The reward of a full chest of level L (drawn from the meta stream), granted into the
  // record without a save.
  StarReward GrantReward(int level);

  static void Describe(platform::serial::Fields<StarRewardSystem>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void ShowProgress();
  IStarRewardListener* _listener = nullptr;
  bool _completedReward = false;
};

// The chest on the menu: closed, or open while a reward shows; its bar hides below 0.1.
class StarChestWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::Slider> _progress;
  platform::Ref<platform::SceneObject> _openImage;
  platform::Ref<platform::SceneObject> _closeImage;
  platform::Ref<platform::SceneObject> _progressImage;

  void SetProgress(float progress);
  void OpenForReward(std::function<void()> onFinished);
  // The end event of the chest's opening animation.
  void OnOpenAnimationFinished();
  void Close();

  // The animator on the widget's object plays these states; its "Open" state ends with
  // the OPEN_FINISHED_EVENT event.
  static constexpr const char* OPEN_STATE = "Open";
  static constexpr const char* CLOSED_STATE = "Closed";
  static constexpr const char* OPEN_FINISHED_EVENT = "OnOpenAnimationFinished";

  static void Describe(platform::serial::Fields<StarChestWidget>& f);

 protected:
  void OnCreated() override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

 private:
  std::function<void()> _onOpenFinished;
};

// The main menu's view of the chests: opens the chest and flies the reward's icon.
class StarsChestToMainMenu : public platform::Component, public IStarRewardListener {
 public:
  platform::Ref<StarChestWidget> _widget;
  std::string _infiniteLivesSprite;
  std::string _coinSprite = "coin";
  platform::Ref<platform::Transform> _targetForIcons;

  void OnStarProgressChanged(int level, float progress, int current, int required) override;
  void OnStarLevelChanged(int, int) override {}
  void OnStarReward(const StarReward& reward, std::function<void()> onComplete) override;

  static void Describe(platform::serial::Fields<StarsChestToMainMenu>& f);
};

void RegisterStarRewardComponents();

}  // namespace game
