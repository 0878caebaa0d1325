/*
 * Opens and closes two information menus and fills one of them with biome entries. Show leads to
 * Open, which raises the visible flag, switches the object on and binds the close button; Hide
 * undoes that and leaves the switching off to a routine that waits out the closing clip. The biome
 * list is built once from the theme database into a map keyed by model id, and each accepted show
 * looks the current theme up in that map to scroll to it.
 */
#include "game/meta/menus/InfoMenus.h"

#include <utility>

#include "game/gameplay/services/ThemeSystem.h"
#include "game/meta/menus/BiomaWidget.h"
#include "modules/ui/UIScrollUtils.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace game {

// ---- closing ----

bool ClosableInfoMenu::Open() {
  // Opening during a close is refused because the waiting Close routine would switch the reopened
  // menu off.
  if (_isHiding || _isVisible) return false;
  _isVisible = true;
  Owner().SetActive(true);
  if (platform::ui::Button* button = _closeButton.Get())
    _closeClicked = button->onClick.AddListener([this] { Hide(); });
  return true;
}

void ClosableInfoMenu::Hide(std::function<void()> onFinish) {
  // A refused call drops onFinish without running it.
  if (_isHiding || !_isVisible) return;
  _isVisible = false;
  _isHiding = true;
  // Released at once, so a press during the closing animation no longer reaches Hide; the next
  // Open binds it again.
  _closeClicked.Dispose();
  if (platform::Animator* animator = _animator.Get()) animator->Play("Close");
  StartRoutine(Close(std::move(onFinish)));
}

platform::Routine ClosableInfoMenu::Close(std::function<void()> onFinish) {
  // The wait comes from the clip field, not from the animator, so the clip must match the "Close"
  // state or the menu goes off early or late.
  co_await platform::WaitSeconds(_closeClip.length);
  // Cleared before onFinish runs, so the callback may show this menu again straight away.
  _isHiding = false;
  Owner().SetActive(false);
  if (onFinish) onFinish();
}

bool ClosableInfoMenu::OnEvent(const std::string& name, const std::string&) {
  if (name == "Show") Show();
  else if (name == "Hide") Hide();
  else return false;
  return true;
}

// Switched off from outside while closing, the routine stops with the object: the close
// ends here so a later Show is not ignored for ever.
void ClosableInfoMenu::OnDisabled() { _isHiding = false; }

// ---- biomes ----

void BiomasMenu::Describe(platform::serial::Fields<BiomasMenu>& f) {
  // The base class has no Describe, so each menu lists the three shared fields itself.
  f("_animator", &BiomasMenu::_animator);
  f("_closeClip", &BiomasMenu::_closeClip);
  f("_closeButton", &BiomasMenu::_closeButton);
  f("_biomasParent", &BiomasMenu::_biomasParent);
  f("_biomaWidgetTemplate", &BiomasMenu::_biomaWidgetTemplate, platform::serial::KeepWhenNull);
  f("_unknownBiomaIllustration", &BiomasMenu::_unknownBiomaIllustration);
  f("_biomasScroll", &BiomasMenu::_biomasScroll);
}

void BiomasMenu::Show() {
  // Repeats Open's test up front, so that an ignored Show does not start another scroll.
  if (IsHiding() || IsVisible()) return;
  Initialize();
  Open();
  GoToCurrentBioma();
}

void BiomasMenu::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  const platform::Template* widget = _biomaWidgetTemplate.Get();
  if (!widget) return;
  for (const auto& model : GetBiomasWidgets()) {
    platform::SceneObject* made = platform::Instantiate(*widget, _biomasParent.Get());
    if (!made) continue;
    if (BiomaWidget* entry = made->GetComponent<BiomaWidget>()) {
      entry->SetData(model);
      entry->Refresh();
    }
    _biomasById[model->ID()] = made->GetComponent<platform::ui::RectTransform>();
  }
}

std::vector<std::shared_ptr<const IBiomaWidgetModel>> BiomasMenu::GetBiomasWidgets() const {
  std::vector<std::shared_ptr<const IBiomaWidgetModel>> models;
  const ThemeSystem& themes = ThemeSystem::Instance();
  if (const ThemeDatabase* database = themes._themeDatabase.Get())
    for (const auto& theme : database->Themes()) {
      if (!theme) continue;
      // "Themes/Desert" has its last slash at 6, so the name starts at 7: "Desert". Without a
      // slash npos + 1 wraps to 0 and the whole path is kept.
      const std::string& path = theme.path;
      models.push_back(std::make_shared<BiomaWidgetModel>(*theme, path.substr(path.find_last_of('/') + 1)));
    }
  models.push_back(std::make_shared<UnknownBiomaWidgetModel>(_unknownBiomaIllustration));
  return models;
}

platform::ui::RectTransform* BiomasMenu::Entry(const std::string& id) const {
  const auto found = _biomasById.find(id);
  return found == _biomasById.end() ? nullptr : found->second.Get();
}

void BiomasMenu::GoToCurrentBioma() { StartRoutine(ScrollToCurrent()); }

platform::Routine BiomasMenu::ScrollToCurrent() {
  co_await platform::WaitSeconds(SCROLL_DELAY);
  // Read after the wait, so a theme changed meanwhile is the one scrolled to.
  const ThemeAsset* current = ThemeSystem::Instance().GetCurrentTheme();
  platform::ui::RectTransform* entry = current ? Entry(current->Name) : nullptr;
  platform::ui::ScrollRect* scroll = _biomasScroll.Get();
  if (!entry || !scroll) co_return;
  ++_scrollsStarted;
  modules::ui::UIScrollUtils::SmoothScrollToCenter(*scroll, *entry, SCROLL_DURATION);
}

// ---- max level ----

void MaxLevelInfoMenu::Describe(platform::serial::Fields<MaxLevelInfoMenu>& f) {
  f("_closeButton", &MaxLevelInfoMenu::_closeButton);
  f("_animator", &MaxLevelInfoMenu::_animator);
  f("_closeClip", &MaxLevelInfoMenu::_closeClip);
}

void MaxLevelInfoMenu::Show() {
  if (IsHiding() || IsVisible()) return;
  _initialized = true;
  Open();
}

}  // namespace game
