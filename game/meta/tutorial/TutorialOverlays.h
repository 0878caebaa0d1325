#pragma once
// The screen overlays the tutorial's steps drive: dialogs found by name through the
// TutorialDialogSystem registry, a pointer that lets only its target be tapped, and a
// darkened screen with a lit opening. The registry, the pointer and the highlight are
// single instances; a second one destroys its own object. The registry must exist before
// the dialogs are created (put it above them in the template).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Raycast.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform
namespace platform::ui {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace game {

class TutorialDialog;

// Where a rect stands on screen, as a local point of the given canvas: the middle of the
// bounding box of its four corners.
platform::Vec2 RectPositionInCanvas(const platform::ui::RectTransform& rect, const platform::ui::Canvas& canvas);

class TutorialDialogSystem : public platform::Component {
 public:
  static TutorialDialogSystem* Instance();
  // The first registration of a name wins.
  void RegisterDialog(const std::string& id, TutorialDialog& dialog);
  // None for a name that is not registered (or whose dialog is gone).
  TutorialDialog* GetDialog(const std::string& id) const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::map<std::string, platform::Ref<TutorialDialog>, std::less<>> _dialogs;
};

// A box that slides in, types a text of the "TUTO" sheet and waits for taps: the first
// tap while typing shows the whole text, a tap once the continue arrow shows closes it.
class TutorialDialog : public platform::Component, public platform::ui::IPointerClickHandler {
 public:
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::RectTransform> _container;
  platform::Ref<platform::ui::Text> _text;
  platform::Ref<platform::SceneObject> _continueArrow;
  float _moveOffset = 20;
  float _fadeTime = 0.3f;
  float _typeSpeed = 0.03f;
  platform::Ref<platform::ui::RectTransform> _showFocus;

  static constexpr std::string_view SHEET = "TUTO";
  static constexpr std::string_view TYPING_SOUND = "vondle_talking_1";
  static constexpr size_t TEXT_CAPACITY = 256;

  // An empty key types the label's authored text.
  void Show(std::function<void()> onComplete, const std::string& localeKey);
  void Hide();
  void OnPointerClick(platform::ui::PointerEventData& data) override;

  bool IsShown() const { return _isShown; }
  bool IsTyping() const { return _typing; }
  const std::string& FullText() const { return _fullText; }

  static void Describe(platform::serial::Fields<TutorialDialog>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void StartTyping();
  void StopTyping();
  void ShowArrow(bool shown);
  void KillTweens();

  platform::Vec2 _initialPosition{0};
  platform::tween::Tween _showTween;
  platform::tween::Tween _hideTween;
  std::string _fullText;
  std::string _authoredText;
  std::string _line;  // the log line, built in kept storage
  std::function<void()> _onComplete;
  size_t _characters = 0;
  size_t _typed = 0;
  float _owed = 0;
  uint64_t _typingSince = 0;
  bool _typing = false;
  bool _isShown = false;
};

// Points at a screen element: the overlay swallows every tap outside the target and lets
// taps on it through; the target's button reports the tap once.
class TutorialPointer : public platform::Component, public platform::ui::IRaycastFilter {
 public:
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::RectTransform> _highlight;

  static TutorialPointer* Instance();

  void Show(platform::ui::RectTransform& target, std::function<void()> onComplete);
  void Hide();
  void HideImmediate();
  void OnTargetClicked();
  // Places the pointer graphic over the target.
  void UpdatePosition();
  void StartIdle();
  bool IsRaycastLocationValid(const platform::Vec2& screenPoint, const platform::Camera* eventCamera) const override;

  platform::ui::RectTransform* Target() const { return _target.Get(); }

  static void Describe(platform::serial::Fields<TutorialPointer>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void SetBlocking(bool blocking);

  platform::Ref<platform::ui::RectTransform> _target;
  platform::Ref<platform::ui::Button> _button;
  platform::Connection _click;
  platform::tween::Tween _idleTween;
  platform::tween::Tween _showTween;
  platform::tween::Tween _hideTween;
  std::function<void()> _onComplete;
};

// A darkened screen with a lit opening over a screen element or a world point. The
// opening does not move while shown.
class TutorialHighlight : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> _background;
  platform::Ref<platform::ui::RectTransform> _mask;
  float _fadeDuration = 0.25f;
  float _scaleDuration = 0.25f;
  float _startScale = 3;

  static TutorialHighlight* Instance();

  // A rect opens over its screen position; any other transform over its renderer's or
  // collider's bounds' centre, else its position.
  void Show(platform::Transform& target);
  void ShowUI(const platform::ui::RectTransform& rect);
  void ShowWorld(platform::Transform& target);
  void ShowWorldPoint(const platform::Vec3& point);
  void Hide();
  bool IsShown() const { return _isShown; }

  static void Describe(platform::serial::Fields<TutorialHighlight>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OpenAt(const platform::Vec2& canvasPoint);

  platform::tween::Sequence _sequence;
  bool _isShown = false;
};

void RegisterTutorialOverlays();

}  // namespace game
