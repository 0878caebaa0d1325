#pragma once
// Indicators for world positions: one over a target on screen hovers just above it with
// its arrow pointing down; one whose target is off screen (or behind the camera) sticks
// to the screen's edge, inside the safe area, its arrow pointing out towards the target.
// The compass booster hands the targets in (Activate); a collection near one clears it.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Camera;
class Template;
namespace ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace game {

struct IndicatorData {
  platform::Vec3 WorldPosition{0};
  std::string Icon;  // sprite
  bool active = true;
};

class IScreenIndicator {
 public:
  virtual ~IScreenIndicator() = default;
  virtual void Activate() = 0;
  virtual void Deactivate(bool immediate) = 0;
  virtual void SetIcon(const std::string& sprite) = 0;
  virtual void SetArrowSprite(const std::string& sprite) = 0;
  virtual void SetArrowRotation(float degrees) = 0;
  virtual void SetPosition(const platform::Vec2& anchoredPosition) = 0;
  virtual void SetArrowOffset(float offset) = 0;
  virtual void ShowArrow(bool show) = 0;
};

class ScreenIndicator : public platform::Component, public IScreenIndicator {
 public:
  static constexpr float ANIMATION_DURATION = 0.3f;
  platform::Ref<platform::ui::Image> _icon;
  platform::Ref<platform::ui::Image> _arrow;

  void Activate() override;
  void Deactivate(bool immediate) override;
  void SetIcon(const std::string& sprite) override;
  void SetArrowSprite(const std::string& sprite) override;
  void SetArrowRotation(float degrees) override;
  void SetPosition(const platform::Vec2& anchoredPosition) override;
  void SetArrowOffset(float offset) override;
  void ShowArrow(bool show) override;

  bool IsShown() const { return Owner().ActiveSelf() && !_deactivating; }
  platform::Vec2 Position() const;
  float ArrowRotation() const;

  static void Describe(platform::serial::Fields<ScreenIndicator>& f);

 protected:
  void OnFrame() override;

 private:
  enum class Scaling { None, Growing, Shrinking };
  Scaling _scaling = Scaling::None;
  float _elapsed = 0;
  bool _deactivating = false;
};

class ScreenIndicatorService : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _container;
  float _screenPadding = 30;
  std::string _arrowSprite;
  float _arrowOffset = 20;
  platform::AssetRef<platform::Template> _indicatorTemplate;

  static ScreenIndicatorService* Instance();

  // Replaces the targets with a copy of entries and switches the indicators on.
  void Activate(const std::vector<IndicatorData>& entries);
  void Deactivate();
  // Clears every entry within 0.1 of position.
  void OnCollected(const platform::Vec3& position);

  bool IsActive() const { return _active; }
  const std::vector<IndicatorData>& Entries() const { return _entries; }
  // The indicator of entry i, or none.
  ScreenIndicator* IndicatorAt(size_t i) const;
  size_t IndicatorCount() const { return _indicators.size(); }

  static void Describe(platform::serial::Fields<ScreenIndicatorService>& f);

 protected:
  void OnCreated() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void FindCanvas();

  std::vector<IndicatorData> _entries;
  // One per entry, in the same order; never shrinks.
  std::vector<platform::Ref<ScreenIndicator>> _indicators;
  platform::Ref<platform::Camera> _camera;
  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::Camera> _uiCamera;
  bool _active = false;
};

}  // namespace game
