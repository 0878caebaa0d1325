#pragma once
// Small animated icons pinned above moving world objects: an animal fleeing from the
// snake, or the player's snake meeting something too big for it ("snake_no"). Icons come
// from a pool under the container, follow their target each late frame and go back to
// the pool when hidden or when the target is gone.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"

namespace platform {
class Camera;
class Template;
class Transform;
namespace ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace game {

class FleeIcon : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _rectTransform;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::Image> _iconImage;
  float _appearDuration = 0.25f;
  platform::tween::Ease _appearEase = platform::tween::Ease::OutBack;
  float _idleScale = 1.08f;
  float _idleDuration = 0.9f;
  float _disappearDuration = 0.2f;
  platform::tween::Ease _disappearEase = platform::tween::Ease::InBack;
  platform::Vec3 _worldOffset{0, 2, 0};

  using HiddenAction = std::function<void(FleeIcon&)>;
  void Bind(platform::Transform* target, const std::string& sprite, const platform::Vec3& worldOffset, HiddenAction onHidden);
  void Hide(bool immediate);
  // Clears target and action and runs the action, without an animation.
  void Release();
  // Idle: no animation, no target, alpha 0, scale 1, at (0, 0), switched off.
  void ResetState();
  void SetSprite(const std::string& sprite);
  void SetAnchoredPosition(const platform::Vec2& position);
  platform::Transform* Target() const { return _target.Get(); }
  // Bound to a target that has since been destroyed.
  bool TargetGone() const { return _target.IsDestroyed(); }
  const platform::Vec3& WorldOffset() const { return _worldOffset; }
  bool IsHiding() const { return _phase == Phase::Hiding; }

  static void Describe(platform::serial::Fields<FleeIcon>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  enum class Phase { Off, Appearing, Idle, Hiding };
  void EnsureReferences();
  void SetAlpha(float alpha);
  void SetScale(float scale);
  void Finish();

  platform::Ref<platform::Transform> _target;
  HiddenAction _onHidden;
  Phase _phase = Phase::Off;
  float _elapsed = 0;
  float _hideFromAlpha = 1;
  float _hideFromScale = 1;
};

struct NamedIcon {
  std::string Id;
  std::string Icon;  // sprite
  static void Describe(platform::serial::Fields<NamedIcon>& f);
};

class FleeIconService : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _container;
  platform::AssetRef<platform::Template> _iconTemplate;
  std::string _defaultIconSprite;
  std::vector<NamedIcon> _namedIcons;
  int _initialPoolSize = 4;
  platform::Vec3 _worldOffset{0, 2, 0};
  platform::Ref<platform::Camera> _worldCameraOverride;

  static FleeIconService* Instance();

  void ShowIcon(platform::Transform* target) { ShowIcon(target, {}); }
  void ShowIcon(platform::Transform* target, std::string_view iconId);
  void HideIcon(platform::Transform* target);

  // The icon following target, or none.
  FleeIcon* IconOf(const platform::Transform* target) const;
  size_t ActiveIcons() const { return _activeIcons.size(); }
  size_t PooledIcons() const { return _pool.size(); }

  static void Describe(platform::serial::Fields<FleeIconService>& f);

 protected:
  void OnCreated() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void BuildLookup();
  void RefreshCameras();
  FleeIcon* MakeIcon();
  FleeIcon* TakeIcon();
  void ReturnToPool(FleeIcon& icon);
  void Place(FleeIcon& icon);

  std::vector<platform::Ref<FleeIcon>> _pool;
  std::vector<platform::Ref<FleeIcon>> _activeIcons;
  // Ids in lower case.
  std::map<std::string, std::string, std::less<>> _iconLookup;
  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::Camera> _uiCamera;
  platform::Ref<platform::Camera> _worldCamera;
  bool _iconLookupInitialized = false;
  std::string _lowerId;
};

}  // namespace game
