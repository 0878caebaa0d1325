#pragma once
// The HUD's objectives panel: one widget per objective of the running level with the
// collectable's picture, the count still to collect, a progress bar and a completion
// mark. At the start the widgets come in one by one in a start layout, then glide one
// after another into the final layout; during the level each is the landing point of its
// collectable's flying icons and counts down as they land.
#include <string>
#include <vector>

#include "game/core/ILevelHud.h"
#include "game/core/LevelModel.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class ParticleSystem;
class SceneObject;
class Transform;
namespace ui {
class Image;
class LayoutGroup;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class SnakeLevelSystem;

class SingleObjectiveWidget : public platform::Component {
 public:
  // What the widget shows, kept beside the UI components that draw it.
  struct Shown {
    int element = 0;
    int startAmount = 0;
    int elementCount = 0;
    std::string counter;  // "x" and the count still to collect
    float progress = 0;   // the bar, 0..1
    bool completed = false;
  };

  platform::Ref<platform::ui::Image> _icon;
  platform::Ref<platform::ui::Image> _background;
  platform::Ref<platform::ui::Text> _counter;
  std::vector<platform::Ref<platform::ParticleSystem>> _particlesOnArrive;
  platform::Ref<platform::SceneObject> _completed;
  platform::Ref<platform::ui::Slider> _slider;
  platform::Ref<platform::ui::Image> _progressBarImage;
  platform::Color _ongoingColor{1, 0.78f, 0.2f, 1};
  platform::Color _completedColor{0.3f, 0.85f, 0.3f, 1};
  std::string _completedBackground;

  void SetObjective(const ObjectiveModel& model);
  void Show();
  void HideImmediate();
  void Hide() {}
  bool HasObjective() const { return _hasObjective; }
  bool IsElement(int element) const { return _hasObjective && _shown.element == element; }
  platform::Transform* TargetPosition() const;
  // After an icon landed: the objective's count still to collect.
  void UpdateCounter(int elementCount);
  const Shown& State() const { return _shown; }

  static void Describe(platform::serial::Fields<SingleObjectiveWidget>& f);

 protected:
  void OnFrame() override;

 private:
  void UpdateBackground();
  bool SnakeCanEat();
  void ShowCompletion(bool completed);

  Shown _shown;
  bool _hasObjective = false;
  bool _hasCollectable = false;
  int _minimumMilestone = 0;
  std::string _objectiveBackground;
  platform::Ref<SnakeLevelSystem> _snakeLevelSystem;
  bool _snakeLevelSystemLooked = false;
};

class ObjectivesWidget : public platform::Component, public IObjectivesView {
 public:
  using Row = SingleObjectiveWidget::Shown;

  // As many widgets as a level can show, in the order objectives take them.
  std::vector<platform::Ref<SingleObjectiveWidget>> _singleObjectives;
  platform::Ref<platform::ui::LayoutGroup> _startLayout;
  platform::Ref<platform::ui::LayoutGroup> _finalLayout;

  // The entrance; the start sequence waits for it. The objectives are read at the start.
  platform::Routine ShowObjectives(std::vector<ObjectiveModel> objectives) override;
  // The first active widget of the element, or none: an element without one gets no flight.
  platform::Transform* GetTargetForElement(int element) const override;
  // Refreshes the element's widget from the level run's objective after an icon landed.
  void UpdateElement(int element) override;
  void UpdateElement(int element, int elementCount);

  // The bar of an objective that started at `startAmount`. A start of 0 or less has
  // nothing to count down: its bar shows full rather than dividing by zero.
  static float Progress(int startAmount, int elementCount);

  SingleObjectiveWidget* WidgetOf(int element) const;
  const Row* RowOf(int element) const;

  static void Describe(platform::serial::Fields<ObjectivesWidget>& f);
};

}  // namespace game
