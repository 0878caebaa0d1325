#pragma once
// The HUD bar of the train's levels: one widget per train level with a fill toward the
// next one, and the train icon. From game level 5 on only; below it stays transparent.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}
namespace platform::ui {
class CanvasGroup;
class Image;
}  // namespace platform::ui

namespace game {

class TrainLevelUpProgressBar : public platform::Component {
 public:
  static constexpr int FIRST_GAME_LEVEL_SHOWN = 5;
  static constexpr float FADE_SECONDS = 0.65f;

  struct LevelWidgetInfo {
    platform::Ref<platform::SceneObject> LevelObject;
    platform::Ref<platform::ui::Image> _fillObject;
    static void Describe(platform::serial::Fields<LevelWidgetInfo>& f);
  };

  platform::Ref<platform::SceneObject> _iconTrain;
  std::vector<LevelWidgetInfo> _levelWidgets;

  bool IsVisible() const;
  void SetLevel(int level);
  void LevelUp(int newLevel);
  void Show();
  void SetProgress(float progress);
  int CurrentLevel() const { return _currentLevel; }
  // The canvas group's alpha; 1 without a group.
  float Alpha() const;

  static void Describe(platform::serial::Fields<TrainLevelUpProgressBar>& f);

 protected:
  void OnCreated() override;

 private:
  platform::ui::CanvasGroup* Group();

  int _currentLevel = 0;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
};

}  // namespace game
