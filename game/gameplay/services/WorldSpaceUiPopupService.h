#pragma once
// A short popup, an icon and a text, at the screen position of a world point: it rises,
// scales in and fades out, then goes back to the service's pool. The growth system shows
// "+{0}" with it when a snake gains levels.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Camera;
class Template;
namespace ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class WorldSpaceUiPopupService;

class WorldSpaceUiPopupItem : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _rectTransform;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::Image> _icon;
  platform::Ref<platform::ui::Text> _label;
  float _animationDuration = 1.2f;
  platform::Vec2 _movementOffset{0, 120};
  platform::AnimationCurve _alphaCurve = platform::AnimationCurve::EaseInOut(0, 1, 1, 0);
  platform::AnimationCurve _scaleCurve = platform::AnimationCurve::EaseInOut(0, 0.6f, 0.3f, 1);

  // Starts from the anchored position start; icon and message may be empty.
  void Play(const platform::Vec2& start, const std::string& icon, const std::string& message,
            WorldSpaceUiPopupService* owner);
  // Stopped, alpha 0, scale 1, at (0, 0), switched off.
  void ResetState();
  bool IsPlaying() const { return _playing; }

  static void Describe(platform::serial::Fields<WorldSpaceUiPopupItem>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void EnsureReferences();
  void Apply(float t);

  WorldSpaceUiPopupService* _onComplete = nullptr;  // the owner, told once at the end
  bool _playing = false;
  float _elapsed = 0;
  platform::Vec2 _startPosition{0};
  platform::Vec3 _baseLocalPos{0};
};

class WorldSpaceUiPopupService : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _container;
  platform::AssetRef<platform::Template> _popupTemplate;
  int _initialPoolSize = 4;

  static WorldSpaceUiPopupService* Instance();

  void ShowPopup(const platform::Vec3& worldPosition, const std::string& icon, const std::string& message);
  size_t PooledPopups() const { return _pool.size(); }

  static void Describe(platform::serial::Fields<WorldSpaceUiPopupService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  friend class WorldSpaceUiPopupItem;
  WorldSpaceUiPopupItem* MakePopup();
  void ReturnToPool(WorldSpaceUiPopupItem& popup);

  std::vector<platform::Ref<WorldSpaceUiPopupItem>> _pool;
  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::Camera> _uiCamera;
  platform::Ref<platform::Camera> _worldCamera;
};

}  // namespace game
