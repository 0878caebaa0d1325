/*
 * Runs a menu view's life: it sets up the components, switches input handlers with focus, and
 * moves between hidden and visible. An animated show or hide is checked against the state at the
 * call, then built as a begin callback, the animation and an end callback. The callbacks change
 * the flags and the canvas group, and call the hooks. The instant versions skip the check and the
 * animation and set the flags directly. Initialize comes first, since the fade needs the canvas
 * group it stores.
 */
#include "modules/ui/MenuView.h"

#include <vector>

#include "modules/ui/UIAnimations.h"
#include "modules/ui/UILog.h"
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::Log;
using platform::Ref;
using platform::ui::Canvas;
using platform::ui::CanvasGroup;

void MenuViewBase::Describe(platform::serial::Fields<MenuViewBase>& f) {
  f("_visibilityAnimation", &MenuViewBase::_visibilityAnimation);
}

void MenuViewBase::OnCreated() { AddRequiredComponents(); }

void MenuViewBase::AddRequiredComponents() {
  platform::SceneObject& o = Owner();
  // Components already present are kept with their settings, so creation and Initialize can both
  // run this without duplicates.
  if (!o.GetComponent<Canvas>()) o.AddComponent<Canvas>();
  if (!o.GetComponent<CanvasGroup>()) o.AddComponent<CanvasGroup>();
  if (!o.GetComponent<platform::ui::GraphicRaycaster>()) o.AddComponent<platform::ui::GraphicRaycaster>();
}

int MenuViewBase::SortingOrder() const {
  const Canvas* canvas = _canvas.Get();
  return canvas ? canvas->sortingOrder : 0;
}

void MenuViewBase::Initialize() {
  // Further calls do nothing until Dispose clears the flag.
  if (_isInitialized) return;
  AddRequiredComponents();
  _canvas.Reset(Owner().GetComponent<Canvas>());
  _canvasGroup.Reset(Owner().GetComponent<CanvasGroup>());
  if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) animation->Initialize();
  InitializeInternal();
  // Uses the whole hierarchy: an active view under an inactive parent starts hidden. Read after
  // InitializeInternal, so a change of activity made there counts.
  _isVisible = Owner().ActiveInHierarchy();
  _isInitialized = true;
}

void MenuViewBase::Dispose() {
  if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) animation->Dispose();
  // Handlers are detached before DisposeInternal, while whatever that hook releases still exists.
  UnSubscribeToEvents();
  DisposeInternal();
  _isInitialized = false;
}

void MenuViewBase::SubscribeToEvents() {
  // A repeated focus gain would otherwise attach the handlers twice.
  if (_isSubscribedToEvents) UnSubscribeToEvents();
  SubscribeToEventsInternal();
  _isSubscribedToEvents = true;
}

void MenuViewBase::UnSubscribeToEvents() {
  if (!_isSubscribedToEvents) return;
  UnSubscribeToEventsInternal();
  _isSubscribedToEvents = false;
}

void MenuViewBase::GainFocus() {
  _hasFocus = true;
  SubscribeToEvents();
  GainFocusInternal();
}

void MenuViewBase::LoseFocus() {
  _hasFocus = false;
  UnSubscribeToEvents();
  LoseFocusInternal();
}

void MenuViewBase::SetActive(bool value) { Owner().SetActive(value); }

void MenuViewBase::Tick(float deltaTime) {
  // The flag turns true only when a show ends and false only when a hide ends, so an animated view
  // ticks during its hide but not during its show.
  if (!_isVisible) return;
  _visibleElapsedTime += deltaTime;
  TickInternal(deltaTime);
}

void MenuViewBase::ChangeSortOrder(std::string_view uiSortOrderLayer, int sortOrder) {
  Canvas* canvas = _canvas.Get();
  // Lets the order be changed before Initialize has stored the canvas.
  if (!canvas) canvas = Owner().GetComponent<Canvas>();
  if (!canvas) {
    LogMissingReference(*this, "canvas");
    return;
  }
  // Taken before the order is overwritten. Moving from 5 to 20 gives 15, so a nested canvas at 7
  // goes to 22 and stays 2 above.
  const int shift = sortOrder - canvas->sortingOrder;
  canvas->overrideSorting = true;
  canvas->sortingLayerName = std::string(uiSortOrderLayer);
  canvas->sortingOrder = sortOrder;
  std::vector<platform::ParticleSystem*> particles;
  Owner().GetComponentsInChildren(particles, true);
  for (platform::ParticleSystem* p : particles) p->sortingOrder += shift;
  std::vector<Canvas*> canvases;
  Owner().GetComponentsInChildren(canvases, true);
  // The view's own canvas is skipped because it has its final order already; shifting it too would
  // turn 20 into 35.
  for (Canvas* c : canvases)
    if (c != canvas) c->sortingOrder += shift;
}

void MenuViewBase::ShowInstantly() {
  // The pre hook still sees the old flags, the post hook the new ones.
  PreShow();
  _isVisible = true;
  _isTransitioning = false;
  ShowInstantlyInternal();
  PostShow();
}

void MenuViewBase::HideInstantly() {
  PreHide();
  _isVisible = false;
  _isTransitioning = false;
  HideInstantlyInternal();
  PostHide();
}

void MenuViewBase::ShowInstantlyInternal() { Owner().SetActive(true); }
void MenuViewBase::HideInstantlyInternal() { Owner().SetActive(false); }

// The view's own animation wins over the fade. With neither, the sequence is empty, but the begin
// and end steps around it still run and the view still becomes visible.
tween::Sequence MenuViewBase::ShowInternal() {
  tween::Sequence s = tween::NewSequence();
  if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) s.Join(animation->Show());
  else if (CanvasGroup* group = _canvasGroup.Get()) s.Join(UIAnimations::FadeIn(*group, DEFAULT_FADE_DURATION));
  else LogMissingReference(*this, "canvas group (the view was not initialised)");
  return s;
}

tween::Sequence MenuViewBase::HideInternal() {
  tween::Sequence s = tween::NewSequence();
  if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) s.Append(animation->Hide());
  else if (CanvasGroup* group = _canvasGroup.Get()) s.Append(UIAnimations::FadeOut(*group, DEFAULT_FADE_DURATION));
  else LogMissingReference(*this, "canvas group (the view was not initialised)");
  return s;
}

namespace {

// Returns a real sequence, so a caller such as the menu controller can append it and still run its
// own steps around it.
tween::Sequence Refusal(const std::string& warning) {
  tween::Sequence s = tween::NewSequence();
  s.AppendCallback([warning] { Log::Warning(warning); });
  return s;
}

}  // namespace

tween::Sequence MenuViewBase::Show() { return Transition(true); }
tween::Sequence MenuViewBase::Hide() { return Transition(false); }

tween::Sequence MenuViewBase::Transition(bool show) {
  const std::string& name = Owner().Name();
  const std::string ignored = show ? " Show operation ignored." : " Hide operation ignored.";
  // Checked first because the visible flag lags behind: during a show it is still false, so a
  // second Show would pass the next check.
  if (_isTransitioning) return Refusal("#UI# Element " + name + " is transitioning." + ignored);
  if (_isVisible == show)
    return Refusal("#UI# Element " + name + (show ? " is already visible." : " is already hidden.") + ignored);
  // The sequence may outlive the view; through the handle its callbacks then do nothing.
  const Ref<MenuViewBase> self(this);
  tween::Sequence s = tween::NewSequence();
  s.AppendCallback([self, show] {
    if (MenuViewBase* v = self.Get()) show ? v->BeginShow() : v->BeginHide();
  });
  // The animation is built now, although it plays only after the begin callback.
  s.Append(show ? ShowInternal() : HideInternal());
  s.AppendCallback([self, show] {
    if (MenuViewBase* v = self.Get()) show ? v->EndShow() : v->EndHide();
  });
  return s;
}

void MenuViewBase::BeginShow() {
  Log::Info("#UI# Trying to show element " + Owner().Name());
  PreShow();
  _isTransitioning = true;
  if (CanvasGroup* group = _canvasGroup.Get()) {
    // Controls stay disabled until the show ends, while the group already catches pointer input.
    group->interactable = false;
    group->blocksRaycasts = true;
  }
}

void MenuViewBase::EndShow() {
  Log::Info("#UI# Element " + Owner().Name() + " finished showing.");
  _isVisible = true;
  _isTransitioning = false;
  if (CanvasGroup* group = _canvasGroup.Get()) group->interactable = true;
  // Time counts from the end of the show, so the 0.2 s fade is not included.
  _visibleElapsedTime = 0;
  PostShow();
}

void MenuViewBase::BeginHide() {
  Log::Info("#UI# Trying to hide element " + Owner().Name());
  PreHide();
  _isTransitioning = true;
  // Raycasts stay blocked until the hide ends.
  if (CanvasGroup* group = _canvasGroup.Get()) group->interactable = false;
}

void MenuViewBase::EndHide() {
  // The spelling is the line's own; hosts and tools match it.
  Log::Info("#UI# Element " + Owner().Name() + " finished hidding.");
  _isTransitioning = false;
  _isVisible = false;
  if (CanvasGroup* group = _canvasGroup.Get()) {
    // Only the raycast switch keeps a hidden view from taking pointer input; the next show
    // disables interaction again when it begins.
    group->interactable = true;
    group->blocksRaycasts = false;
  }
  PostHide();
}

}  // namespace modules::ui
