#pragma once
// The dialog's message box and title plate: a line typed out letter by letter (markup not
// counted as letters, its time counted on the whole text), the typing loop, the continue
// arrow, the box's colours from the colour library, and the box's show/hide animation.
#include <memory>
#include <optional>
#include <string>

#include "modules/guidance/dialog/DialogData.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class AudioSource;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace platform

namespace framework {
class IColorLibrary;
}

namespace modules::guidance {

class DialogAnimation : public platform::Component {
 public:
  virtual void Initialize() {}
  virtual void Dispose() {}
  virtual platform::tween::Sequence Show() = 0;
  virtual platform::tween::Sequence Hide() = 0;
};

class DefaultDialogAnimation : public DialogAnimation {
 public:
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  static void Describe(platform::serial::Fields<DefaultDialogAnimation>& f);
  platform::tween::Sequence Show() override;
  platform::tween::Sequence Hide() override;
};

class DialogTitleWidget : public platform::Component, public platform::di::IInjectable {
 public:
  platform::Ref<platform::ui::Text> _label;
  platform::Ref<platform::ui::Image> _background;

  static void Describe(platform::serial::Fields<DialogTitleWidget>& f);
  void Inject(platform::di::Container& container) override;
  void Initialize();
  void Show(const DialogTitleData& titleData);
  void Hide();
  void Dispose();

 private:
  std::shared_ptr<framework::IColorLibrary> _colors;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::tween::Sequence _sequence;
};

class DialogMessageWidget : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* NARRATOR = "NARRATOR";

  platform::Ref<DialogTitleWidget> _titleWidget;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::RectTransform> _rectTransform;
  platform::Ref<platform::ui::Text> _messageLabel;
  platform::Ref<platform::ui::Image> _background;
  platform::Ref<platform::ui::CanvasGroup> _arrowCanvasGroup;
  platform::Ref<platform::Animator> _arrowAnimation;
  std::string _arrowState = "Loop";
  bool _interactable = true;
  platform::Ref<DialogAnimation> _animation;
  platform::Ref<platform::AudioSource> _soundPlayer;
  std::string _appearClip;
  std::string _disappearClip;

  static void Describe(platform::serial::Fields<DialogMessageWidget>& f);
  void Inject(platform::di::Container& container) override;

  bool IsInteractable() const { return _interactable; }
  bool IsTyping() const { return _typing; }
  void Initialize();
  platform::tween::Sequence Show();
  platform::tween::Sequence Hide();
  void HideInstantly();
  void SetColors(const std::string& colorCode);
  void SetOffset(const platform::Vec2& offset);
  void ResetOriginalPosition();
  platform::tween::Sequence ShowLine(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                                     float textSpeed);
  // Completes a line still typing; otherwise calls onLineDismissed.
  void Continue(const std::function<void()>& onLineDismissed);
  void ClearLine();
  void HideTitle();
  platform::tween::Sequence ShowArrow();
  void Dispose();

  void OnShowStarted();
  void OnHideStarted();
  void OnLineAnimationStarted();
  void OnLineAnimationFinished();

  // The count that typing runs to: the letters (code points) of the text without <b>, <i>,
  // lower-case <color=#…> and their closings.
  static int PlainLength(std::string_view text);
  // The code points of a UTF-8 text, tags included: what a line's typing time counts.
  static int Letters(std::string_view text);

 private:
  void PlayClip(const std::string& clip);

  std::shared_ptr<framework::IColorLibrary> _colors;
  platform::Vec2 _startPosition{0};
  platform::tween::Sequence _lineSequence;
  bool _typing = false;
};

}  // namespace modules::guidance
