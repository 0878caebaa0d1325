/*
 * Animates the message box: its entrance and exit, the speaker's title, the typed line, the
 * continue arrow and the sounds. Most operations build a tween sequence, and what must happen at a
 * given moment is put in as a callback rather than done during building. ShowLine sets the text,
 * reveals it letter by letter and marks the widget as typing; Continue reads that mark to decide
 * whether to complete the line or report its dismissal. Callbacks hold checked references, because
 * a widget may be destroyed while its sequence is still running. Initialize must come first, as it
 * records the resting position and puts the box into its hidden state.
 */
#include "modules/guidance/dialog/DialogWidgets.h"

#include "framework/kernel/ui/ColorLibrary.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace modules::guidance {

namespace tw = platform::tween;
using platform::Ref;

// The strings are the names under which the fields are stored in serialized data, so they have to
// stay in step with that data.
void DefaultDialogAnimation::Describe(platform::serial::Fields<DefaultDialogAnimation>& f) {
  f("_canvasGroup", &DefaultDialogAnimation::_canvasGroup);
}

// Pops the object in: scale from 0.5 to 1 while the alpha goes from 0 to 1, both within the same
// 0.2 seconds.
tw::Sequence DefaultDialogAnimation::Show() {
  Ref<DefaultDialogAnimation> self(this);
  tw::Sequence s = tw::NewSequence();
  // The starting state is set when the sequence reaches this point, not when Show is called, so a
  // sequence placed behind others does not make the object appear early.
  s.AppendCallback([self] {
    if (!self) return;
    self->Owner().SetActive(true);
    self->GetTransform().SetLocalScale(platform::Vec3(0.5f));
    if (auto* g = self->_canvasGroup.Get()) g->alpha = 0;
  });
  // OutBack overshoots: the scale passes 1 briefly before it settles there.
  s.Append(tw::Scale(GetTransform(), 1.0f, 0.2f).SetEase(platform::tween::Ease::OutBack));
  if (auto* g = _canvasGroup.Get()) s.Join(platform::ui::Fade(*g, 1, 0.2f));
  return s;
}

tw::Sequence DefaultDialogAnimation::Hide() {
  Ref<DefaultDialogAnimation> self(this);
  tw::Sequence s = tw::NewSequence();
  s.Append(tw::Scale(GetTransform(), 0.5f, 0.2f).SetEase(platform::tween::Ease::OutBack));
  if (auto* g = _canvasGroup.Get()) s.Join(platform::ui::Fade(*g, 0, 0.2f));
  // Deactivation comes last; done earlier, it would take the object off screen before the fade
  // could be seen.
  s.AppendCallback([self] {
    if (self) self->Owner().SetActive(false);
  });
  return s;
}

void DialogTitleWidget::Describe(platform::serial::Fields<DialogTitleWidget>& f) {
  f("_label", &DialogTitleWidget::_label)("_background", &DialogTitleWidget::_background);
}

void DialogTitleWidget::Inject(platform::di::Container& container) {
  // The library may be missing. _colors is then null, and the title still fades but keeps its
  // colours.
  _colors = container.TryResolve<framework::IColorLibrary>();
}

// Finds the canvas group that Show and Hide fade; until this has run, neither of them changes the
// alpha.
void DialogTitleWidget::Initialize() {
  _canvasGroup = GetComponent<platform::ui::CanvasGroup>();
  if (auto* g = _canvasGroup.Get()) g->alpha = 0;
}

void DialogTitleWidget::Show(const DialogTitleData& titleData) {
  if (auto* label = _label.Get()) label->SetText(titleData.Title());
  // Stops a fade still running from an earlier Show or Hide, which would otherwise keep writing to
  // the same alpha.
  _sequence.Kill();
  _sequence = tw::NewSequence().SetId("UI");
  if (auto* g = _canvasGroup.Get()) _sequence.Append(platform::ui::Fade(*g, 1, 0.25f));
  // Background and label change colour side by side, each under a key made of a prefix and the
  // colour code: code "x" gives "dialog_border_x" and "dialog_title_x".
  tw::Sequence colors = tw::NewSequence().SetId("UI");
  if (_colors) {
    if (auto* bg = _background.Get())
      colors.Join(platform::ui::TweenColor(*bg, _colors->GetAssociatedColor("dialog_border_" + titleData.colorCode), 0.2f));
    if (auto* label = _label.Get())
      colors.Join(platform::ui::TweenColor(*label, _colors->GetAssociatedColor("dialog_title_" + titleData.colorCode), 0.2f));
  }
  // Joined, not appended, so the 0.2 second colour change runs during the 0.25 second fade.
  _sequence.Join(colors);
}

void DialogTitleWidget::Hide() {
  _sequence.Kill();
  _sequence = tw::NewSequence().SetId("UI");
  if (auto* g = _canvasGroup.Get()) _sequence.Append(platform::ui::Fade(*g, 0, 0.2f));
}

void DialogTitleWidget::Dispose() {
  _sequence.Kill();
  _canvasGroup = nullptr;
}

void DialogMessageWidget::Describe(platform::serial::Fields<DialogMessageWidget>& f) {
  f("_titleWidget", &DialogMessageWidget::_titleWidget)("_canvasGroup", &DialogMessageWidget::_canvasGroup)(
      "_rectTransform", &DialogMessageWidget::_rectTransform)("_messageLabel", &DialogMessageWidget::_messageLabel)(
      "_background", &DialogMessageWidget::_background)("_arrowCanvasGroup", &DialogMessageWidget::_arrowCanvasGroup)(
      "_arrowAnimation", &DialogMessageWidget::_arrowAnimation)("_arrowState", &DialogMessageWidget::_arrowState)(
      "_interactable", &DialogMessageWidget::_interactable)("_animation", &DialogMessageWidget::_animation)(
      "_soundPlayer", &DialogMessageWidget::_soundPlayer)("_appearClip", &DialogMessageWidget::_appearClip)(
      "_disappearClip", &DialogMessageWidget::_disappearClip);
}

void DialogMessageWidget::Inject(platform::di::Container& container) {
  _colors = container.TryResolve<framework::IColorLibrary>();
}

namespace {
// A UTF-8 continuation byte: part of the letter before it.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Counts the bytes that start a letter. "né" is three bytes, but the last one is a continuation
// byte, so the result is 2.
int DialogMessageWidget::Letters(std::string_view text) {
  int count = 0;
  for (char c : text) count += !Continues(c);
  return count;
}

// Counts the letters left once formatting tags are taken out, which gives ShowLine its final
// number of visible characters. "<b>Hi</b>" gives 2: three bytes are skipped, two letters counted,
// four bytes skipped.
int DialogMessageWidget::PlainLength(std::string_view text) {
  int length = 0;
  // The loop header does not advance i, since a tag and a letter move it by different amounts.
  // Near the end of the text substr returns a shorter piece, which simply fails to match.
  for (size_t i = 0; i < text.size();) {
    bool tag = false;
    for (std::string_view t : {std::string_view("<b>"), std::string_view("</b>"), std::string_view("<i>"),
                               std::string_view("</i>"), std::string_view("</color>")})
      if (text.substr(i, t.size()) == t) {
        i += t.size();
        tag = true;
        break;
      }
    if (!tag && text.substr(i, 8) == "<color=#") {
      size_t j = i + 8;
      while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'h') || (text[j] >= '0' && text[j] <= '9'))) ++j;
      if (j < text.size() && text[j] == '>') {
        i = j + 1;
        tag = true;
      }
    }
    if (tag) continue;
    // Steps over the first byte and then its continuation bytes, so a letter of several bytes is
    // counted once.
    ++i;
    while (i < text.size() && Continues(text[i])) ++i;
    ++length;
  }
  return length;
}

void DialogMessageWidget::Initialize() {
  // This position is the base for all later offsets, so Initialize has to run while the box is at
  // its unshifted place.
  if (auto* rect = _rectTransform.Get()) _startPosition = rect->AnchoredPosition();
  HideInstantly();
  if (auto* title = _titleWidget.Get()) title->Initialize();
}

// The old text is cleared immediately, while the sound and the entrance wait for the sequence to
// play.
tw::Sequence DialogMessageWidget::Show() {
  ClearLine();
  Ref<DialogMessageWidget> self(this);
  tw::Sequence s = tw::NewSequence();
  s.AppendCallback([self] {
    if (self) self->OnShowStarted();
  });
  // An animation component replaces the built-in entrance entirely. Without one the fade and the
  // scaling run one after the other, 0.25 seconds each, so 0.5 in all, or 0.25 if there is no
  // canvas group to fade.
  if (auto* animation = _animation.Get()) {
    s.Append(animation->Show());
  } else {
    s.AppendCallback([self] {
      if (self) self->Owner().SetActive(true);
    });
    if (auto* g = _canvasGroup.Get()) s.Append(platform::ui::Fade(*g, 1, 0.25f));
    s.Append(tw::Scale(GetTransform(), 1.0f, 0.25f).SetEase(platform::tween::Ease::InSine));
  }
  return s;
}

// Unlike in Show, the title's fade and the sound start with the call itself; only the box's own
// animation is left to the returned sequence.
tw::Sequence DialogMessageWidget::Hide() {
  HideTitle();
  OnHideStarted();
  tw::Sequence s = tw::NewSequence();
  if (auto* animation = _animation.Get()) s.Append(animation->Hide());
  return s;
}

// Leaves the box inactive, at scale 0.5 and alpha 0, which is the state the built-in entrance in
// Show starts from.
void DialogMessageWidget::HideInstantly() {
  Owner().SetActive(false);
  GetTransform().SetLocalScale(platform::Vec3(0.5f));
  if (auto* g = _canvasGroup.Get()) g->alpha = 0;
}

// Colours are assigned directly, without a tween, and stay unchanged when there is no colour
// library.
void DialogMessageWidget::SetColors(const std::string& colorCode) {
  if (!_colors) return;
  if (auto* bg = _background.Get()) bg->color = _colors->GetAssociatedColor("dialog_background_" + colorCode);
  if (auto* label = _messageLabel.Get()) label->color = _colors->GetAssociatedColor("dialog_message_" + colorCode);
}

// Offsets do not add up, because each is applied to the recorded start. From (10, 20), an offset
// of (5, 0) gives (15, 20), and a following (0, 3) gives (10, 23).
void DialogMessageWidget::SetOffset(const platform::Vec2& offset) {
  if (auto* rect = _rectTransform.Get()) rect->SetAnchoredPosition(_startPosition + offset);
}

void DialogMessageWidget::ResetOriginalPosition() {
  if (auto* rect = _rectTransform.Get()) rect->SetAnchoredPosition(_startPosition);
}

tw::Sequence DialogMessageWidget::ShowLine(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                                           float textSpeed) {
  if (title) {
    if (auto* t = _titleWidget.Get()) t->Show(*title);
  } else {
    HideTitle();
  }
  const std::string text = message.Message();
  platform::ui::Text* label = _messageLabel.Get();
  if (label) label->SetText(text);
  if (auto* arrow = _arrowCanvasGroup.Get()) arrow->alpha = 0;
  // Completes a previous line that is still typing, so its end callback stops the typing sound.
  // The null argument means that no dismissal is reported.
  Continue(nullptr);

  const int plainLength = PlainLength(text);
  // Has to follow Continue: completing the old line sets the visible count to that line's length,
  // which would reveal the start of the new text.
  if (label) label->SetMaxVisibleCharacters(0);
  // Also set after Continue, since the old line's end callback resets it to false.
  _typing = true;
  Ref<DialogMessageWidget> self(this);
  Ref<platform::ui::Text> labelRef(label);
  _lineSequence = tw::NewSequence().SetId("UI");
  _lineSequence.AppendCallback([self] {
    if (self) self->OnLineAnimationStarted();
  });
  // Speed is in letters per second: 20 letters of untagged text at speed 40 take 0.5 seconds. A
  // speed of zero or less gives a duration of 0 and avoids the division.
  const float seconds = textSpeed > 0 ? static_cast<float>(Letters(text)) / textSpeed : 0.0f;
  // The tween moves a fractional count from 0 to plainLength, and the cast drops the fraction, so
  // a letter appears only when its whole number is reached: 3.9 still shows three. Linear easing
  // keeps the pace even.
  _lineSequence.Append(tw::To([labelRef] { return labelRef ? static_cast<float>(labelRef->MaxVisibleCharacters()) : 0.0f; },
                              [labelRef](const float& v) {
                                if (auto* l = labelRef.Get()) l->SetMaxVisibleCharacters(static_cast<int>(v));
                              },
                              static_cast<float>(plainLength), seconds)
                           .SetEase(platform::tween::Ease::Linear));
  // Runs both when typing ends by itself and when Continue completes it, so the sound stops and
  // the mark is cleared either way.
  _lineSequence.AppendCallback([self] {
    if (!self) return;
    self->_typing = false;
    self->OnLineAnimationFinished();
  });
  // Lines with the narrator's colour code get no arrow from here.
  if (message.colorCode != NARRATOR) _lineSequence.Append(ShowArrow());
  return _lineSequence;
}

tw::Sequence DialogMessageWidget::ShowArrow() {
  Ref<DialogMessageWidget> self(this);
  tw::Sequence s = tw::NewSequence();
  if (auto* arrow = _arrowCanvasGroup.Get()) s.Append(platform::ui::Fade(*arrow, 1, 0.2f));
  // Placed after the fade, so the arrow's animation starts once the arrow is fully visible.
  s.AppendCallback([self] {
    if (!self) return;
    if (auto* animator = self->_arrowAnimation.Get()) animator->Play(self->_arrowState);
  });
  return s;
}

// One call does one thing: while a line is typing it completes the line and returns, and only a
// further call reports the dismissal.
void DialogMessageWidget::Continue(const std::function<void()>& onLineDismissed) {
  // Both tests are needed. _typing alone could stay true if the sequence was stopped before its
  // end callback, and an active sequence alone may only be fading in the arrow.
  if (_typing && _lineSequence.IsActive()) {
    _lineSequence.Complete();
    return;
  }
  if (onLineDismissed) onLineDismissed();
}

void DialogMessageWidget::ClearLine() {
  if (auto* label = _messageLabel.Get()) label->SetText("");
}

void DialogMessageWidget::HideTitle() {
  if (auto* t = _titleWidget.Get()) t->Hide();
}

void DialogMessageWidget::Dispose() {
  if (auto* t = _titleWidget.Get()) t->Dispose();
  // Stops the typing so that it no longer changes the label after disposal.
  _lineSequence.Kill();
}

// Sound is optional: a missing player, an empty name or an unknown clip all end in silence. The
// clip is passed as an argument, which leaves player->clip to the typing loop.
void DialogMessageWidget::PlayClip(const std::string& clip) {
  platform::AudioSource* player = _soundPlayer.Get();
  if (!player || clip.empty()) return;
  if (const platform::AudioClip* c = platform::AudioClips::Find(clip)) player->PlayOneShot(c);
}

void DialogMessageWidget::OnShowStarted() { PlayClip(_appearClip); }
void DialogMessageWidget::OnHideStarted() { PlayClip(_disappearClip); }

void DialogMessageWidget::OnLineAnimationStarted() {
  // The typing loop is the player's own clip; a player without one stays silent.
  if (auto* player = _soundPlayer.Get(); player && player->clip) player->Play();
}

void DialogMessageWidget::OnLineAnimationFinished() {
  if (auto* player = _soundPlayer.Get()) player->Stop();
}

}  // namespace modules::guidance
