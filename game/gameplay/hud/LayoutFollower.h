#pragma once
// Makes a UI element follow a slot of a layout group without being its child: an
// invisible placeholder of the element's size joins the group, and the element moves,
// with an elastic tween, to wherever the group puts that placeholder. The first placement
// is instant; later slot changes (another follower joining, a new group) glide.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class Canvas;
class LayoutGroup;
class RectTransform;
}  // namespace platform::ui

namespace game {

class LayoutFollower : public platform::Component {
 public:
  // A group set in the scene is only the field's first value: it gets no placeholder.
  platform::Ref<platform::ui::LayoutGroup> _targetLayout;
  float _moveDuration = 1;
  platform::tween::Ease _ease = platform::tween::Ease::OutElastic;

  platform::ui::LayoutGroup* TargetLayout() const { return _targetLayout.Get(); }
  // Follows another group; the same group again does nothing, none drops the slot.
  void TargetLayout(platform::ui::LayoutGroup* layout);
  float MoveDuration() const { return _moveDuration; }
  platform::ui::RectTransform* Placeholder() const { return _placeholder.Get(); }
  bool IsMoving() const { return _tween.IsActive(); }

  static void Describe(platform::serial::Fields<LayoutFollower>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void FindRect();
  void DestroyPlaceholder();
  void MoveTo(const platform::Vec3& worldPosition, bool instant);

  platform::Ref<platform::ui::RectTransform> _rect;
  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::ui::RectTransform> _placeholder;
  platform::tween::Tween _tween;
  bool _initialized = false;
  platform::Vec3 _lastTarget{0};
};

}  // namespace game
