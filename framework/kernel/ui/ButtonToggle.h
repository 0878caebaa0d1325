#pragma once
// An expand-and-recolour look over the engine toggle on the same object: selecting it
// grows its layout element to the expanded size with the expanded sprite and colours and
// fades its name in; deselecting does the reverse. Optional parts (label, icon, name
// group, audio source) are skipped when absent.
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/tween/Tween.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class AudioSource;
namespace ui {
class CanvasGroup;
class Image;
class LayoutElement;
class Text;
class Toggle;
}  // namespace ui
}  // namespace platform

namespace framework {

class ButtonToggle : public platform::Component {
 public:
  static constexpr float ANIMATION_SECONDS = 0.2f;
  static constexpr const char* SEQUENCE_ID = "UI";

  platform::ui::UiEvent<bool> onSelected;
  platform::ui::UiEvent<bool> onDeselected;
  platform::Ref<platform::ui::LayoutElement> _element;
  platform::Ref<platform::ui::Text> _label;
  platform::Ref<platform::ui::Image> _icon;
  platform::Ref<platform::ui::Image> _background;
  platform::Ref<platform::ui::CanvasGroup> _nameGroup;
  platform::Vec2 _normalSize{0};
  std::string _normalBackground;
  platform::Color _normalBackgroundColor = platform::Color::White();
  platform::Color _normalLabelColor = platform::Color::White();
  platform::Vec2 _expandedSize{0};
  std::string _expandedBackground;
  platform::Color _expandedBackgroundColor = platform::Color::White();
  platform::Color _expandedLabelColor = platform::Color::White();
  platform::Ref<platform::AudioSource> _audioSource;

  static void Describe(platform::serial::Fields<ButtonToggle>& f);

  void Initialize() { SubscribeToEvents(); }
  void SubscribeToEvents();
  void UnSubscribeToEvents();
  void Select();
  void Deselect();
  bool IsSelected() const;
  bool interactable() const;
  bool IsSubscribedToEvents() const { return _isSubscribedToEvents; }

  platform::tween::Sequence ShowSelectedAnimation(float duration);
  platform::tween::Sequence ShowDeselectedAnimation(float duration);
  platform::tween::Sequence ShowPressedAnimation(float duration);

 protected:
  virtual void OnSelected();
  virtual void OnDeselected();
  void OnStart() override { SubscribeToEvents(); }

 private:
  platform::ui::Toggle* GetToggle();

  platform::Ref<platform::ui::Toggle> _toggle;
  bool _isSubscribedToEvents = false;
  platform::Connection _listener;
};

}  // namespace framework
