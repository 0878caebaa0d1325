/*
 * Moves a screen through its states with flags that change inside tween callbacks. Inject stores
 * the model and container, Initialize uses them for customization and looks up the canvas parts,
 * and Show and Hide place the derived screen's animation between a callback that opens the
 * transition and one that closes it. Those callbacks hold a Ref to the menu, so a sequence that
 * plays after the menu is gone does nothing to it. Inject has to come before Initialize, or
 * customization is skipped.
 */
#include "framework/kernel/ui/Menu.h"

#include <vector>

#include "framework/kernel/data/GameVariableModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/ui/TextHelpers.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiComponents.h"

namespace framework::Game::UI {

using platform::Log;
using platform::tween::Sequence;

void Menu::Describe(platform::serial::Fields<Menu>& f) {
  f("onShow", &Menu::onShow)("onHide", &Menu::onHide)("onCloseButtonClicked", &Menu::onCloseButtonClicked);
  f("closeButton", &Menu::closeButton);
}

void Menu::Inject(platform::di::Container& container) {
  _gameDynamicModel = container.TryResolve<IGameDynamicModel>();
  _container = &container;
}

std::string Menu::ToString() const {
  return Owner().Name() + " (" + platform::di::TypeName(typeid(*this)) + ")";
}

platform::ui::Canvas* Menu::GetCanvas() const { return _canvas.Get(); }
platform::ui::CanvasGroup* Menu::GetCanvasGroup() const { return _canvasGroup.Get(); }

void Menu::Initialize() {
  // A second call does nothing until Dispose clears the flag.
  if (_isInitialized) return;
  _canvas.Reset(GetComponent<platform::ui::Canvas>());
  _canvasGroup.Reset(GetComponent<platform::ui::CanvasGroup>());
  // Runs before InitializeInternal, so the derived screen sets itself up on objects that are
  // already customized.
  TryCustomization();
  InitializeInternal();
  // An object active in the scene starts as visible, so a first Show() on it is refused with a
  // warning; hide it first if it should be shown.
  _isVisible = Owner().ActiveInHierarchy();
  _isInitialized = true;
}

void Menu::Dispose() {
  // Listeners go first, while what DisposeInternal tears down is still there for
  // UnSubscribeToEventsInternal.
  UnSubscribeToEvents();
  DisposeInternal();
  _isInitialized = false;
}

void Menu::SubscribeToEvents() {
  // Subscribing again first drops the old listeners; otherwise one click on the close button would
  // raise two close requests.
  if (_isSubscribedToEvents) UnSubscribeToEvents();
  if (platform::ui::Button* button = closeButton.Get()) {
    platform::Ref<Menu> self(this);
    _closeListener = button->onClick.AddListener([self] {
      if (Menu* menu = self.Get()) menu->OnCloseButtonClicked();
    });
    _subscribedButton = closeButton;
  }
  SubscribeToEventsInternal();
  _isSubscribedToEvents = true;
}

void Menu::UnSubscribeToEvents() {
  // Keeps the derived screen's unsubscribe paired with a subscribe, so LoseFocus and Dispose may
  // both come here in either order.
  if (!_isSubscribedToEvents) return;
  UnSubscribeToEventsInternal();
  _closeListener.Dispose();
  _subscribedButton.Reset();
  _isSubscribedToEvents = false;
}

void Menu::GainFocus() {
  _hasFocus = true;
  SubscribeToEvents();
  GainFocusInternal();
}

void Menu::LoseFocus() {
  _hasFocus = false;
  UnSubscribeToEvents();
  LoseFocusInternal();
}

// Runs the same PreShow and PostShow hooks as the tweened form, but raises no onShow and checks no
// state, so it also works on a menu that is already visible.
void Menu::ShowInstantly() {
  PreShow();
  _isVisible = true;
  _isTransitioning = false;
  ShowInstantlyInternal();
  PostShow();
}

void Menu::HideInstantly() {
  PreHide();
  _isVisible = false;
  _isTransitioning = false;
  HideInstantlyInternal();
  PostHide();
}

// The callback keeps the pointer and not a copy of the text, so what must outlive the sequence;
// the callers pass string literals.
Sequence Menu::WarnOnPlay(Sequence sequence, const char* what) {
  platform::Ref<Menu> self(this);
  sequence.AppendCallback([self, what] {
    if (Menu* m = self.Get()) Log::Warning("#UI# Element " + m->Owner().Name() + what);
  });
  return sequence;
}

Sequence Menu::Show() {
  Sequence sequence = platform::tween::NewSequence();
  sequence.SetLink(Owner());
  platform::Ref<Menu> self(this);
  if (_isTransitioning) return WarnOnPlay(sequence, " is transitioning. Show operation ignored.");
  if (_isVisible) return WarnOnPlay(sequence, " is already visible. Show operation ignored.");
  // Counted at the call and taken back when the sequence starts, which covers the time when
  // _isTransitioning is still false although a show has been asked for.
  ++_pendingTransitions;
  sequence.AppendCallback([self] {
    Menu* m = self.Get();
    if (!m) return;
    --m->_pendingTransitions;
    Log::Info("#UI# Trying to show element " + m->Owner().Name());
    m->PreShow();
    m->_isTransitioning = true;
    if (platform::ui::CanvasGroup* group = m->_canvasGroup.Get()) {
      group->interactable = false;
      // Blocks raycasts from the first frame of the show, so taps on a half-shown menu do not fall
      // through to the screen below, while interactable keeps its own controls quiet.
      group->blocksRaycasts = true;
    }
  });
  // The animation is built now but plays after the callback above, so it starts with PreShow
  // already done.
  sequence.Append(ShowInternal());
  sequence.AppendCallback([self] {
    Menu* m = self.Get();
    if (!m) return;
    Log::Info("#UI# Element " + m->Owner().Name() + " finished showing.");
    m->_isVisible = true;
    m->_isTransitioning = false;
    if (platform::ui::CanvasGroup* group = m->_canvasGroup.Get()) group->interactable = true;
    m->_visibleElapsedTime = 0;
    m->PostShow();
    // Raised last, with the flags settled, so a listener can call Hide() and have it accepted.
    m->onShow.Invoke(*m);
  });
  return sequence;
}

Sequence Menu::Hide() {
  Sequence sequence = platform::tween::NewSequence();
  sequence.SetLink(Owner());
  platform::Ref<Menu> self(this);
  if (_isTransitioning) return WarnOnPlay(sequence, " is transitioning. Hide operation ignored.");
  if (!_isVisible) return WarnOnPlay(sequence, " is already hidden. Hide operation ignored.");
  ++_pendingTransitions;
  sequence.AppendCallback([self] {
    Menu* m = self.Get();
    if (!m) return;
    --m->_pendingTransitions;
    Log::Info("#UI# Trying to hide element " + m->Owner().Name());
    m->PreHide();
    m->_isTransitioning = true;
    if (platform::ui::CanvasGroup* group = m->_canvasGroup.Get()) group->interactable = false;
  });
  sequence.Append(HideInternal());
  sequence.AppendCallback([self] {
    Menu* m = self.Get();
    if (!m) return;
    Log::Info("#UI# Element " + m->Owner().Name() + " finished hidding.");
    m->_isVisible = false;
    m->_isTransitioning = false;
    if (platform::ui::CanvasGroup* group = m->_canvasGroup.Get()) {
      // Interactable is given back even though the menu is hidden; turning off blocksRaycasts is
      // what lets taps through from here on.
      group->interactable = true;
      group->blocksRaycasts = false;
    }
    m->PostHide();
    m->onHide.Invoke(*m);
  });
  return sequence;
}

void Menu::Tick(float deltaTime) {
  if (!_isVisible) return;
  _visibleElapsedTime += deltaTime;
  TickInternal(deltaTime);
}

void Menu::OnAndroidBackButtonClicked() {
  // Invoking the click runs all its listeners, the menu's own among them only while it is
  // subscribed. Without a button the request is raised whether or not the menu has focus.
  if (platform::ui::Button* button = closeButton.Get()) button->onClick.Invoke();
  else OnCloseButtonClicked();
}

void Menu::OnCloseButtonClicked() { onCloseButtonClicked.Invoke(*this); }

int Menu::SortingOrder() const {
  const platform::ui::Canvas* canvas = _canvas.Get();
  return canvas ? canvas->sortingOrder : 0;
}

void Menu::ChangeSortOrder(std::string_view layerName, int order) {
  platform::ui::Canvas* canvas = _canvas.Get();
  // The cached canvas is empty before Initialize, so an order can also be set on a menu not yet
  // initialized.
  if (!canvas) canvas = GetComponent<platform::ui::Canvas>();
  if (!canvas) {
    Log::Error("#UI# " + ToString() + " has no canvas to sort");
    return;
  }
  // Read before it is overwritten, as the offsets below are measured from it. With old 10 and
  // order 50, a nested canvas at 12 goes to 50 + 12 - 10 = 52 and stays 2 above the screen.
  const int old = canvas->sortingOrder;
  canvas->overrideSorting = true;
  canvas->sortingLayerName = std::string(layerName);
  canvas->sortingOrder = order;
  std::vector<platform::ParticleSystem*> effects;
  Owner().GetComponentsInChildren(effects, true);
  for (platform::ParticleSystem* effect : effects) effect->sortingOrder = order + effect->sortingOrder - old;
  std::vector<platform::ui::Canvas*> canvases;
  Owner().GetComponentsInChildren(canvases, true);
  // The screen's own canvas already has the new order; shifting it again would turn 50 into 90 in
  // that example.
  for (platform::ui::Canvas* nested : canvases)
    if (nested != canvas) nested->sortingOrder = order + nested->sortingOrder - old;
}

void Menu::TryCustomization() {
  if (!_gameDynamicModel || !_container) return;
  const std::string& name = Owner().Name();
  // For a menu object Shop, "Shop.Panel.Title+color" splits into the path Shop, Panel, Title and
  // the id color. The customizer bound under color then gets Title's transform and the whole
  // variable.
  for (const GameVariableModel* variable : _gameDynamicModel->GetVariablesStartingWith(name)) {
    const std::vector<std::string_view> parts = SplitText(variable->Name, "+");
    if (parts.size() < 2) continue;
    const std::vector<std::string_view> path = SplitText(parts[0], ".");
    // The first name must match in full, since the prefix alone would also accept
    // "ShopOffer.Title+color". A path without a child, as in "Shop+color", is skipped.
    if (path.size() < 2 || path[0] != name) continue;
    platform::SceneObject* target = &Owner();
    for (size_t i = 1; i < path.size() && target; ++i) {
      platform::SceneObject* child = nullptr;
      // Each step looks at direct children and takes the first with the name, so among siblings of
      // equal name the later ones are never reached. A step without a match clears target, and the
      // variable is passed over without a log line.
      for (const auto& c : target->Children())
        if (c->Name() == path[i]) {
          child = c.get();
          break;
        }
      target = child;
    }
    if (!target) continue;
    const std::string id(parts[1]);
    std::shared_ptr<ICustomizer> customizer = _container->TryResolveId<ICustomizer>(id);
    // An unknown id is logged and costs only its own variable; the loop goes on with the rest.
    if (!customizer) {
      Log::Error("I can't find customizer for " + id);
      continue;
    }
    customizer->ApplyVariableTo(target->GetTransform(), *variable);
  }
}

}  // namespace framework::Game::UI
