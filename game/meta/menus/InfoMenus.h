#pragma once
// The menu scene's biome list and max-level information popup. Both go hidden → visible →
// hiding → hidden: closing plays the animator's "Close" state for the close clip's length,
// then switches the menu off. The biome entries are built at the first show; every show
// scrolls the list to the current biome after 0.2 s.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/meta/menus/BiomaWidgetModel.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/media/AnimationClip.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
class Template;
class Transform;
namespace ui {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace platform

namespace game {

// The closing shared by the information menus.
class ClosableInfoMenu : public platform::Component {
 public:
  platform::Ref<platform::Animator> _animator;
  platform::AnimationClip _closeClip;
  platform::Ref<platform::ui::Button> _closeButton;

  bool IsVisible() const { return _isVisible; }
  bool IsHiding() const { return _isHiding; }
  virtual void Show() = 0;
  // onFinish runs once the menu is off; never when it was not visible.
  void Hide(std::function<void()> onFinish = nullptr);
  // Content's buttons: "Show" and "Hide".
  bool OnEvent(const std::string& name, const std::string& argument) override;

 protected:
  // False while hiding or visible; else makes the menu visible with its close button bound.
  bool Open();
  void OnDisabled() override;

 private:
  platform::Routine Close(std::function<void()> onFinish);

  platform::Connection _closeClicked;
  bool _isVisible = false;
  bool _isHiding = false;
};

class BiomasMenu : public ClosableInfoMenu {
 public:
  static constexpr float SCROLL_DELAY = 0.2f;
  static constexpr float SCROLL_DURATION = 0.5f;

  platform::Ref<platform::Transform> _biomasParent;
  platform::AssetRef<platform::Template> _biomaWidgetTemplate;
  std::string _unknownBiomaIllustration;
  platform::Ref<platform::ui::ScrollRect> _biomasScroll;

  void Show() override;
  void Initialize();
  void GoToCurrentBioma();
  std::vector<std::shared_ptr<const IBiomaWidgetModel>> GetBiomasWidgets() const;

  bool IsInitialized() const { return _isInitialized; }
  // The entry's rect by model id; null when no entry carries it.
  platform::ui::RectTransform* Entry(const std::string& id) const;
  size_t EntryCount() const { return _biomasById.size(); }
  // Scrolls started towards an entry since the scene began.
  int ScrollsStarted() const { return _scrollsStarted; }

  static void Describe(platform::serial::Fields<BiomasMenu>& f);

 private:
  platform::Routine ScrollToCurrent();

  std::map<std::string, platform::Ref<platform::ui::RectTransform>> _biomasById;
  bool _isInitialized = false;
  int _scrollsStarted = 0;
};

class MaxLevelInfoMenu : public ClosableInfoMenu {
 public:
  void Show() override;
  void Initialize() { _initialized = true; }
  bool IsInitialized() const { return _initialized; }

  static void Describe(platform::serial::Fields<MaxLevelInfoMenu>& f);

 private:
  bool _initialized = false;
};

}  // namespace game
