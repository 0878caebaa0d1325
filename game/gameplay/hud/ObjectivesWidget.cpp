/*
 * Presents the level's objectives as widgets, each with an icon, a remaining count and a progress
 * bar. ShowObjectives fills one widget per objective and brings them in one at a time through the
 * start layout, then moves them to the final layout. UpdateElement later finds the widget by
 * element number and passes it the new count, and reaching 0 marks it completed. Each widget keeps
 * what it shows in _shown, while OnFrame keeps its background matched to the snake's growth.
 */
#include "game/gameplay/hud/ObjectivesWidget.h"

#include <algorithm>

#include "framework/kernel/logging/Debug.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/LayoutFollower.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void PlaySound(std::string_view name) {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(name);
}

// An equal sprite is not assigned again, which matters because OnFrame comes through here
// repeatedly.
void SetSprite(platform::ui::Image* image, const std::string& sprite) {
  if (image && image->sprite != sprite) image->sprite = sprite;
}

}  // namespace

// ---- one objective ----

void SingleObjectiveWidget::Describe(platform::serial::Fields<SingleObjectiveWidget>& f) {
  f("_icon", &SingleObjectiveWidget::_icon);
  f("_background", &SingleObjectiveWidget::_background);
  f("_counter", &SingleObjectiveWidget::_counter);
  f("_particlesOnArrive", &SingleObjectiveWidget::_particlesOnArrive);
  f("_completed", &SingleObjectiveWidget::_completed);
  f("_slider", &SingleObjectiveWidget::_slider);
  f("_progressBarImage", &SingleObjectiveWidget::_progressBarImage);
  f("_ongoingColor", &SingleObjectiveWidget::_ongoingColor);
  f("_completedColor", &SingleObjectiveWidget::_completedColor);
  f("_completedBackground", &SingleObjectiveWidget::_completedBackground);
}

void SingleObjectiveWidget::SetObjective(const ObjectiveModel& model) {
  _hasObjective = true;
  _shown.element = model.ElementNumber;
  _shown.startAmount = model.ElementCount;
  _shown.elementCount = model.ElementCount;
  _shown.counter = "x" + std::to_string(model.ElementCount);
  _shown.progress = 0;
  _shown.completed = false;
  // The cached snake system is dropped, so the next background update that needs it looks it up
  // again.
  _snakeLevelSystemLooked = false;
  _snakeLevelSystem.Reset();

  const CollectableSystem* registry = CollectableSystem::Instance();
  const CollectableModel* kind = registry ? registry->GetById(model.ElementNumber) : nullptr;
  _hasCollectable = kind != nullptr;
  // A kind missing from the theme leaves the icon as authored; the count still shows.
  if (kind) {
    SetSprite(_icon.Get(), kind->_sprite);
    _minimumMilestone = std::max(0, kind->MinimumMilestone);
    _objectiveBackground = kind->_objectiveBackground;
  }
  ShowCompletion(false);
  // The background switches between both sprites in play: room for the longer one now.
  if (platform::ui::Image* background = _background.Get())
    background->sprite.reserve(std::max(_objectiveBackground.size(), _completedBackground.size()));
  if (platform::ui::Text* counter = _counter.Get()) counter->SetText(_shown.counter);
  if (platform::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(0);
  UpdateBackground();
}

void SingleObjectiveWidget::Show() {
  Owner().SetActive(true);
  PlaySound(AudioClipConstants::OBJECTIVE_APPEARED);
}

void SingleObjectiveWidget::HideImmediate() { Owner().SetActive(false); }

platform::Transform* SingleObjectiveWidget::TargetPosition() const { return &GetTransform(); }

// elementCount is what is left, not what arrived: from a start of 20, a call with 15 shows "x15"
// and a slider at 0.25. Each call clears and restarts the arrival particles, so quick arrivals do
// not wait for an earlier burst to end.
void SingleObjectiveWidget::UpdateCounter(int elementCount) {
  for (const platform::Ref<platform::ParticleSystem>& p : _particlesOnArrive) {
    platform::ParticleSystem* particles = p.Get();
    if (!particles) continue;
    particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    particles->Clear();
    particles->Play();
  }
  _shown.elementCount = elementCount;
  _shown.counter = "x" + std::to_string(elementCount);
  if (platform::ui::Text* counter = _counter.Get()) counter->SetText(_shown.counter);
  _shown.progress = ObjectivesWidget::Progress(_shown.startAmount, elementCount);
  if (platform::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(_shown.progress);
  // Icons of a completed objective still land and count; only reaching 0 completes.
  if (elementCount == 0) {
    PlaySound(AudioClipConstants::OBJECTIVE_COMPLETED);
    ShowCompletion(true);
  }
  UpdateBackground();
}

// The background is set here for the completed case alone; SetObjective and UpdateCounter follow
// with UpdateBackground, which picks the sprite for an open objective.
void SingleObjectiveWidget::ShowCompletion(bool completed) {
  _shown.completed = completed;
  if (platform::ui::Text* counter = _counter.Get()) counter->Owner().SetActive(!completed);
  if (platform::SceneObject* mark = _completed.Get()) mark->SetActive(completed);
  if (platform::ui::Image* fill = _progressBarImage.Get()) fill->color = completed ? _completedColor : _ongoingColor;
  if (completed) SetSprite(_background.Get(), _completedBackground);
}

// Polled, because nothing here is told when the snake reaches another milestone.
void SingleObjectiveWidget::OnFrame() {
  if (_hasObjective) UpdateBackground();
}

// _completedBackground serves two cases: the count is used up, or the snake cannot eat the kind
// yet. With an unknown kind and a count above 0 the background stays as it is.
void SingleObjectiveWidget::UpdateBackground() {
  if (_shown.elementCount <= 0) SetSprite(_background.Get(), _completedBackground);
  else if (!_hasCollectable) return;
  else SetSprite(_background.Get(), SnakeCanEat() ? _objectiveBackground : _completedBackground);
}

// The search runs once per SetObjective, found or not, since the flag is set first; otherwise a
// missing system would be searched for with every background update. The player's own hierarchy is
// tried before the whole scene.
bool SingleObjectiveWidget::SnakeCanEat() {
  if (!_snakeLevelSystemLooked) {
    _snakeLevelSystemLooked = true;
    SnakeLevelSystem* found = nullptr;
    GameplaySystem* run = GameplaySystem::Instance();
    if (IPlayerController* player = run ? run->Player() : nullptr)
      if (platform::Transform* t = player->Transform()) found = t->Owner().GetComponentInParent<SnakeLevelSystem>(true);
    if (!found) found = Owner().GetEngine().FindObjectOfType<SnakeLevelSystem>();
    _snakeLevelSystem.Reset(found);
  }
  SnakeLevelSystem* growth = _snakeLevelSystem.Get();
  // With no snake system the kind counts as edible. With a minimum of 2, index 1 gives false and
  // index 2 true.
  return !growth || growth->CurrentMilestoneIndex() >= _minimumMilestone;
}

// ---- the panel ----

void ObjectivesWidget::Describe(platform::serial::Fields<ObjectivesWidget>& f) {
  f("_singleObjectives", &ObjectivesWidget::_singleObjectives);
  f("_startLayout", &ObjectivesWidget::_startLayout);
  f("_finalLayout", &ObjectivesWidget::_finalLayout);
}

// With 10 at the start and 4 left the result is 0.6. A start of 0 or less counts as done, which
// also avoids a division by zero, and the clamp covers counts below 0 or above the start.
float ObjectivesWidget::Progress(int startAmount, int elementCount) {
  if (startAmount <= 0) return 1.0f;
  return std::clamp(static_cast<float>(startAmount - elementCount) / static_cast<float>(startAmount), 0.0f, 1.0f);
}

// The vector is taken by value because the routine reads it after its waits, when the caller's own
// may be gone.
platform::Routine ObjectivesWidget::ShowObjectives(std::vector<ObjectiveModel> objectives) {
  // Refusing the list here also keeps the index of the last loop within _singleObjectives.
  if (objectives.size() > _singleObjectives.size()) {
    framework::Debug::LogError("ERROR: There's more objetives than widgets.");
    co_return;
  }
  // The panel may go with its scene while this waits; every step looks again.
  const platform::Ref<ObjectivesWidget> self(this);
  for (const platform::Ref<SingleObjectiveWidget>& w : _singleObjectives)
    if (SingleObjectiveWidget* widget = w.Get()) widget->HideImmediate();

  auto duration = [](SingleObjectiveWidget* widget) {
    LayoutFollower* follower = widget ? widget->GetComponent<LayoutFollower>() : nullptr;
    return follower ? follower->MoveDuration() : 0.0f;
  };
  auto follow = [](SingleObjectiveWidget* widget, platform::ui::LayoutGroup* layout) {
    if (LayoutFollower* follower = widget ? widget->GetComponent<LayoutFollower>() : nullptr)
      follower->TargetLayout(layout);
  };

  // self is tested first, since the size is read from a panel that may be gone after the wait.
  for (size_t i = 0; self && i < _singleObjectives.size(); ++i) {
    SingleObjectiveWidget* widget = _singleObjectives[i].Get();
    if (!widget) continue;
    if (i >= objectives.size()) {
      widget->HideImmediate();
      continue;
    }
    follow(widget, _startLayout.Get());
    widget->SetObjective(objectives[i]);
    widget->Show();
    // Widgets enter one at a time: a move of 0.3 s waits 0.4 s, and a widget without a
    // LayoutFollower waits 0.1 s.
    co_await platform::WaitSeconds(duration(widget) + 0.1f);
  }
  if (!self) co_return;
  co_await platform::WaitSeconds(0.15f);
  for (size_t i = 0; self && i < objectives.size(); ++i) {
    SingleObjectiveWidget* widget = _singleObjectives[i].Get();
    if (!widget) continue;
    follow(widget, _finalLayout.Get());
    co_await platform::WaitSeconds(duration(widget) + 0.05f);
  }
}

SingleObjectiveWidget* ObjectivesWidget::WidgetOf(int element) const {
  for (const platform::Ref<SingleObjectiveWidget>& w : _singleObjectives)
    if (SingleObjectiveWidget* widget = w.Get(); widget && widget->IsElement(element)) return widget;
  return nullptr;
}

const ObjectivesWidget::Row* ObjectivesWidget::RowOf(int element) const {
  const SingleObjectiveWidget* widget = WidgetOf(element);
  return widget ? &widget->State() : nullptr;
}

platform::Transform* ObjectivesWidget::GetTargetForElement(int element) const {
  // Unlike WidgetOf, this passes over inactive widgets, so a hidden one is never a target; null
  // means that none matches.
  for (const platform::Ref<SingleObjectiveWidget>& w : _singleObjectives) {
    SingleObjectiveWidget* widget = w.Get();
    if (widget && widget->Owner().ActiveSelf() && widget->IsElement(element)) return widget->TargetPosition();
  }
  return nullptr;
}

// Takes the current count from the running level; without one, or for an element that is no
// objective, nothing changes.
void ObjectivesWidget::UpdateElement(int element) {
  GameplaySystem* run = GameplaySystem::Instance();
  if (!run) return;
  for (const ObjectiveModel& o : run->Objectives())
    if (o.ElementNumber == element) return UpdateElement(element, o.ElementCount);
}

void ObjectivesWidget::UpdateElement(int element, int elementCount) {
  if (SingleObjectiveWidget* widget = WidgetOf(element)) widget->UpdateCounter(elementCount);
}

}  // namespace game
