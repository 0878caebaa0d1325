/*
 * Runs the tutorial's typed dialogs, its tap-forcing pointer and its darkened highlight. Showing
 * one of them switches its own object on and starts a tween sequence linked to it; hiding plays a
 * closing sequence whose completion switches the object off. The shown flag or the tap blocking is
 * dropped at the start of hiding, so a closing overlay no longer reacts while it fades. Tween and
 * click callbacks hold a Ref and look the component up again, since it may be gone by then. A
 * completion callback is moved out of its member and called after the hide, because it may start
 * the next show.
 */
#include "game/meta/tutorial/TutorialOverlays.h"

#include <limits>
#include <utility>

#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"
#include "platform/tween/ShapedTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game {

namespace ui = platform::ui;
namespace tween = platform::tween;
using platform::Vec2;
using platform::Vec3;

namespace {

// Null both for no canvas and for a canvas that gives no event camera; callers pass the result on
// without a check.
const platform::Camera* CameraOf(const ui::Canvas* canvas) { return canvas ? canvas->EventCamera() : nullptr; }

// The highlight asks for this while its own object is still switched off, so the lookup has to
// work from an inactive object too.
ui::Canvas* RootCanvasOf(const platform::Component& c) {
  ui::Canvas* canvas = c.GetComponentInParent<ui::Canvas>(true);
  return canvas ? canvas->RootCanvas() : nullptr;
}

// Does nothing when no GameplaySystem exists, so the dialogs also run outside a level.
void SetJoystickInteractive(bool interactive) {
  if (GameplaySystem* gameplay = GameplaySystem::Instance()) gameplay->SetJoystickInteractive(interactive);
}

// Places a rect's pivot on a local point of the canvas.
void PlaceAt(ui::RectTransform& rect, const ui::Canvas& canvas, const Vec2& canvasPoint) {
  // Depth 0 keeps the point in the canvas's own plane.
  const Vec3 world = canvas.GetTransform().TransformPoint(Vec3(canvasPoint, 0));
  rect.SetPosition(world);
}

}  // namespace

// Goes through screen space because the rect and the canvas may use different cameras: each corner
// is projected with the camera of the rect's own canvas, then brought into the given canvas with
// that canvas's camera. Screen corners from (100, 100) to (300, 200) give the point at screen
// (200, 150), wherever the rect's pivot is.
Vec2 RectPositionInCanvas(const ui::RectTransform& rect, const ui::Canvas& canvas) {
  const ui::Canvas* own = rect.GetComponentInParent<ui::Canvas>(true);
  const platform::Camera* rectCamera = CameraOf(own);
  const platform::Camera* canvasCamera = CameraOf(&canvas);
  const auto* canvasRect = dynamic_cast<const ui::RectTransform*>(&canvas.GetTransform());
  Vec3 corners[4];
  rect.GetWorldCorners(corners);
  // Starts inverted, so the first corner sets both bounds.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : corners) {
    const Vec2 screen = ui::RectTransformUtility::WorldToScreenPoint(rectCamera, corner);
    // Stays the plain screen point if the canvas's transform is not a rect.
    Vec2 local = screen;
    if (canvasRect) ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, canvasCamera, local);
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  return (lo + hi) * 0.5f;
}

// ---- TutorialDialogSystem ----

TutorialDialogSystem* TutorialDialogSystem::Instance() { return platform::Instance<TutorialDialogSystem>::Get(); }
void TutorialDialogSystem::OnCreated() { platform::Instance<TutorialDialogSystem>::Claim(*this); }
void TutorialDialogSystem::OnDestroyed() { platform::Instance<TutorialDialogSystem>::Release(*this); }

// A live dialog keeps its name, but an entry whose dialog has been destroyed is overwritten.
// Dialogs do not unregister themselves, so this lets a newly created one take over an old name.
void TutorialDialogSystem::RegisterDialog(const std::string& id, TutorialDialog& dialog) {
  auto it = _dialogs.find(id);
  if (it != _dialogs.end() && it->second) return;
  _dialogs[id] = &dialog;
}

// An entry outlives its dialog; the Ref then yields null, which callers see just like an unknown
// name.
TutorialDialog* TutorialDialogSystem::GetDialog(const std::string& id) const {
  auto it = _dialogs.find(id);
  return it == _dialogs.end() ? nullptr : it->second.Get();
}

// ---- TutorialDialog ----

void TutorialDialog::Describe(platform::serial::Fields<TutorialDialog>& f) {
  f("_canvasGroup", &TutorialDialog::_canvasGroup);
  f("_container", &TutorialDialog::_container);
  f("_text", &TutorialDialog::_text);
  f("_continueArrow", &TutorialDialog::_continueArrow);
  f("_moveOffset", &TutorialDialog::_moveOffset);
  f("_fadeTime", &TutorialDialog::_fadeTime);
  f("_typeSpeed", &TutorialDialog::_typeSpeed);
  f("_showFocus", &TutorialDialog::_showFocus);
}

// Reads the resting position and the authored text before any show can change them: Show and Hide
// move the container, and typing replaces the label's text. Read later, either could be a
// half-animated value.
void TutorialDialog::OnCreated() {
  if (ui::RectTransform* container = _container.Get()) _initialPosition = container->AnchoredPosition();
  // The label shows the whole text, cut to the characters typed; its authored text is what
  // an empty key shows. Room is made once so a dialog shown mid-level allocates nothing.
  _fullText.reserve(TEXT_CAPACITY);
  _line.reserve(TEXT_CAPACITY);
  if (ui::Text* text = _text.Get()) {
    _authoredText = text->GetText();
    text->ReserveText(TEXT_CAPACITY);
  }
  // The object's name is the key for GetDialog. Without a registry the dialog still works for
  // whoever holds a pointer to it, but it cannot be found by name.
  if (TutorialDialogSystem* registry = TutorialDialogSystem::Instance()) registry->RegisterDialog(Owner().Name(), *this);
  else platform::Log::Error("TutorialDialog '" + Owner().Name() + "': no TutorialDialogSystem to register with");
  Owner().SetActive(false);
}

void TutorialDialog::ShowArrow(bool shown) {
  if (platform::SceneObject* arrow = _continueArrow.Get()) arrow->SetActive(shown);
}

// Called before either sequence starts, so a show and a hide never pull the box in two directions.
void TutorialDialog::KillTweens() {
  _showTween.Kill();
  _hideTween.Kill();
}

// May be called while the dialog is already open: it then starts over with the new text, and the
// earlier callback is dropped without being called.
void TutorialDialog::Show(std::function<void()> onComplete, const std::string& localeKey) {
  SetJoystickInteractive(false);
  _line.assign("Tutorial dialog '").append(Owner().Name()).append("' shows \"").append(localeKey).append("\"");
  platform::Log::Info(_line);
  _onComplete = std::move(onComplete);
  _fullText.assign(localeKey.empty() ? std::string_view(_authoredText)
                                     : platform::Localization::Shared().TextView(localeKey, SHEET));
  ShowArrow(false);
  _isShown = true;
  KillTweens();

  ui::RectTransform* container = _container.Get();
  ui::CanvasGroup* group = _canvasGroup.Get();
  // The box enters from one side of its resting place and Hide moves it out on the other. With a
  // resting y of 0 and an offset of 20 it goes from -20 to 0, and later from 0 to 20.
  if (container) container->SetAnchoredPosition(_initialPosition - Vec2(0, _moveOffset));
  if (group) {
    group->alpha = 0;
    // Undoes Hide, which turns this off; without it a dialog shown a second time would take no
    // taps.
    group->blocksRaycasts = true;
  }
  Owner().SetActive(true);
  tween::Sequence show = tween::NewSequence();
  if (container) show.Append(ui::AnchorPos(*container, _initialPosition, _fadeTime));
  if (group) show.Join(ui::Fade(*group, 1, _fadeTime));
  show.SetLink(Owner());
  _showTween = show;

  StartTyping();
  if (ui::RectTransform* focus = _showFocus.Get())
    if (TutorialHighlight* highlight = TutorialHighlight::Instance()) highlight->ShowUI(*focus);
}

// Counts characters, not bytes, because the label's limit is set in characters. The two bytes C3
// A9 of an accented e count once: C3 masked with C0 gives C0, while A9 gives 80 and is skipped.
void TutorialDialog::StartTyping() {
  _characters = 0;
  for (const char c : _fullText)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++_characters;  // UTF-8 continuation bytes go with their lead
  _typed = 0;
  _owed = 0;
  _typingSince = platform::Time::FrameCount();
  _typing = true;
  if (ui::Text* text = _text.Get()) {
    text->SetText(_fullText);
    text->SetMaxVisibleCharacters(0);
  }
  if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService())
    audio->SoundService()->PlaySound(TYPING_SOUND);
}

// A limit of -1 shows the whole text. Showing the arrow is left to the callers, since both ways of
// ending the typing need it.
void TutorialDialog::StopTyping() {
  _typing = false;
  if (ui::Text* text = _text.Get()) text->SetMaxVisibleCharacters(-1);
}

void TutorialDialog::OnFrame() {
  // Typing starts on the frame after the show.
  if (!_typing || platform::Time::FrameCount() == _typingSince) return;
  // A character is owed every _typeSpeed seconds; the time is carried over frames, so the
  // pace does not depend on the frame rate.
  _owed += platform::Time::DeltaTime();
  // Remembered so that the label is touched only on frames that add a character.
  const size_t before = _typed;
  // One long frame may type several characters: 0.1 s at 0.03 s each types 3 and carries about
  // 0.01 s over. A speed of zero or less types everything in one frame, and the count never passes
  // the length of the text.
  while (_typed < _characters && (_owed >= _typeSpeed || _typeSpeed <= 0)) {
    _owed -= _typeSpeed;
    ++_typed;
  }
  if (_typed != before)
    if (ui::Text* text = _text.Get()) text->SetMaxVisibleCharacters(static_cast<int>(_typed));
  // An empty text has zero characters and so ends here on its first counted frame, which brings up
  // the arrow and lets the dialog be closed.
  if (_typed >= _characters) {
    StopTyping();
    ShowArrow(true);
  }
}

// The state decides what a tap means: while typing it completes the text, afterwards it closes the
// dialog. A dialog without an arrow object closes as soon as typing is over.
void TutorialDialog::OnPointerClick(ui::PointerEventData&) {
  // The object stays active while it fades out; this keeps a late tap from closing it again.
  if (!_isShown) return;
  if (_typing) {
    StopTyping();
    ShowArrow(true);
  } else if (platform::SceneObject* arrow = _continueArrow.Get(); !arrow || arrow->ActiveSelf()) {
    // Must come before the callback: if the callback shows this dialog again, hiding afterwards
    // would close the new one.
    Hide();
    // Taken first: the callback may show this dialog again with a new one.
    if (std::function<void()> done = std::exchange(_onComplete, nullptr)) done();
  }
  if (_showFocus)
    if (TutorialHighlight* highlight = TutorialHighlight::Instance()) highlight->Hide();
}

// Does not call the completion callback; only a closing tap does. The early return keeps a second
// call from restarting the fade and from handing the joystick back when no dialog had taken it.
void TutorialDialog::Hide() {
  if (!_isShown) return;
  SetJoystickInteractive(true);
  _isShown = false;
  _typing = false;
  KillTweens();
  ui::RectTransform* container = _container.Get();
  ui::CanvasGroup* group = _canvasGroup.Get();
  // A closing box takes no more taps: they reach what lies below.
  if (group) group->blocksRaycasts = false;
  tween::Sequence hide = tween::NewSequence();
  if (container) hide.Append(ui::AnchorPos(*container, _initialPosition + Vec2(0, _moveOffset), _fadeTime));
  if (group) hide.Join(ui::Fade(*group, 0, _fadeTime));
  platform::Ref<TutorialDialog> self = this;
  // Checks the flag again so that a dialog reopened in the meantime is not switched off.
  hide.OnComplete([self] {
    if (TutorialDialog* d = self.Get(); d && !d->_isShown) d->Owner().SetActive(false);
  });
  hide.SetLink(Owner());
  _hideTween = hide;
}

// ---- TutorialPointer ----

TutorialPointer* TutorialPointer::Instance() { return platform::Instance<TutorialPointer>::Get(); }

void TutorialPointer::Describe(platform::serial::Fields<TutorialPointer>& f) {
  f("_canvasGroup", &TutorialPointer::_canvasGroup);
  f("_highlight", &TutorialPointer::_highlight);
}

// A second instance fails the claim and stops here, leaving its object to be destroyed.
void TutorialPointer::OnCreated() {
  if (!platform::Instance<TutorialPointer>::Claim(*this)) return;
  HideImmediate();
}
void TutorialPointer::OnDestroyed() { platform::Instance<TutorialPointer>::Release(*this); }

// While this is on, IsRaycastLocationValid decides which taps the overlay catches; while it is
// off, they all pass.
void TutorialPointer::SetBlocking(bool blocking) {
  if (ui::CanvasGroup* group = _canvasGroup.Get()) group->blocksRaycasts = blocking;
}

void TutorialPointer::HideImmediate() {
  if (ui::CanvasGroup* group = _canvasGroup.Get()) group->alpha = 0;
  SetBlocking(false);
  Owner().SetActive(false);
}

// The graphic is placed once, here. If the target moves while the pointer is up, UpdatePosition
// has to be called again.
void TutorialPointer::Show(ui::RectTransform& target, std::function<void()> onComplete) {
  _target = &target;
  _onComplete = std::move(onComplete);
  Owner().SetActive(true);
  UpdatePosition();
  SetBlocking(true);
  ui::CanvasGroup* group = _canvasGroup.Get();
  if (group) group->alpha = 0;

  // All three have to go: a hide still running would end in HideImmediate and switch off the
  // pointer just shown, and the idle loop would fight over the scale.
  _showTween.Kill();
  _hideTween.Kill();
  _idleTween.Kill();
  tween::Sequence show = tween::NewSequence();
  if (group) show.Append(ui::Fade(*group, 1, 0.25f));
  if (ui::RectTransform* graphic = _highlight.Get()) {
    // An idle loop cut short leaves the graphic at some scale up to 2.05, so each show starts from
    // 1.
    graphic->SetLocalScale(Vec3(1));
    show.Join(tween::PunchScale(*graphic, Vec3(0.95f), 0.3f, 10, 1));
  }
  platform::Ref<TutorialPointer> self = this;
  show.OnComplete([self] {
    if (TutorialPointer* p = self.Get()) p->StartIdle();
  });
  show.SetLink(Owner());
  _showTween = show;

  // Lets go of the previous target's button first; otherwise a tap on that one would complete this
  // show.
  _click.Dispose();
  // The button may be on the target itself or below it. If there is none, nothing reports a tap
  // and the pointer stays up until Hide is called.
  ui::Button* button = target.Owner().GetComponentInChildren<ui::Button>(true);
  _button = button;
  if (button)
    _click = button->onClick.AddListener([self] {
      if (TutorialPointer* p = self.Get()) p->OnTargetClicked();
    });
  else platform::Log::Warning("TutorialPointer: '" + target.Owner().Name() + "' holds no button to tap");
}

void TutorialPointer::UpdatePosition() {
  ui::RectTransform* target = _target.Get();
  ui::RectTransform* graphic = _highlight.Get();
  ui::Canvas* canvas = RootCanvasOf(*this);
  if (!target || !graphic || !canvas) return;
  PlaceAt(*graphic, *canvas, RectPositionInCanvas(*target, *canvas));
}

// Swings between the current scale and 2.05, half a second each way, without end. An endless loop
// cannot be part of a sequence that has to complete, so it is a tween of its own that Show and
// Hide kill.
void TutorialPointer::StartIdle() {
  _idleTween.Kill();
  ui::RectTransform* graphic = _highlight.Get();
  if (!graphic) return;
  _idleTween = tween::Scale(*graphic, 2.05f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
}

// Hides first because the callback may call Show for the next target, and Hide would then clear
// that new target and its listener.
void TutorialPointer::OnTargetClicked() {
  Hide();
  if (std::function<void()> done = std::exchange(_onComplete, nullptr)) done();
}

void TutorialPointer::Hide() {
  _showTween.Kill();
  _idleTween.Kill();
  // Taps pass through from this moment, not only when the fade is over.
  SetBlocking(false);
  _hideTween.Kill();
  tween::Sequence hide = tween::NewSequence();
  if (ui::CanvasGroup* group = _canvasGroup.Get()) hide.Append(ui::Fade(*group, 0, 0.25f));
  if (ui::RectTransform* graphic = _highlight.Get()) hide.Join(tween::PunchScale(*graphic, Vec3(0.2f), 0.3f, 10, 1));
  platform::Ref<TutorialPointer> self = this;
  hide.OnComplete([self] {
    if (TutorialPointer* p = self.Get()) p->HideImmediate();
  });
  hide.SetLink(Owner());
  _hideTween = hide;
  // Later taps on the button reach only its own listeners. The stored callback is not called here,
  // so hiding the pointer from outside does not count as a tap.
  _click.Dispose();
  _button = nullptr;
  _target = nullptr;
}

// True means the overlay catches the tap, so the test is inverted: a point inside the target gives
// false and falls through to the button. The camera comes from the target's canvas, not from the
// argument, because the target may be on another canvas than the pointer.
bool TutorialPointer::IsRaycastLocationValid(const Vec2& screenPoint, const platform::Camera*) const {
  const ui::RectTransform* target = _target.Get();
  if (!target) return true;
  const platform::Camera* camera = CameraOf(target->GetComponentInParent<ui::Canvas>(true));
  return !ui::RectTransformUtility::RectangleContainsScreenPoint(*target, screenPoint, camera);
}

// ---- TutorialHighlight ----

TutorialHighlight* TutorialHighlight::Instance() { return platform::Instance<TutorialHighlight>::Get(); }

void TutorialHighlight::Describe(platform::serial::Fields<TutorialHighlight>& f) {
  f("_background", &TutorialHighlight::_background);
  f("_mask", &TutorialHighlight::_mask);
  f("_fadeDuration", &TutorialHighlight::_fadeDuration);
  f("_scaleDuration", &TutorialHighlight::_scaleDuration);
  f("_startScale", &TutorialHighlight::_startScale);
}

void TutorialHighlight::OnCreated() {
  if (!platform::Instance<TutorialHighlight>::Claim(*this)) return;
  _isShown = false;
  Owner().SetActive(false);
}
void TutorialHighlight::OnDestroyed() { platform::Instance<TutorialHighlight>::Release(*this); }

void TutorialHighlight::Show(platform::Transform& target) {
  if (auto* rect = dynamic_cast<ui::RectTransform*>(&target)) ShowUI(*rect);
  else ShowWorld(target);
}

// Without a canvas the zero is never used, as OpenAt then leaves the mask where it stands.
void TutorialHighlight::ShowUI(const ui::RectTransform& rect) {
  if (_isShown) return;
  ui::Canvas* canvas = RootCanvasOf(*this);
  OpenAt(canvas ? RectPositionInCanvas(rect, *canvas) : Vec2(0));
}

// The centre of the bounds is preferred because an object's origin need not be in the middle of
// what is seen.
void TutorialHighlight::ShowWorld(platform::Transform& target) {
  platform::SceneObject& o = target.Owner();
  if (platform::Renderer* renderer = o.GetComponent<platform::Renderer>()) ShowWorldPoint(renderer->Bounds().center);
  else if (platform::Collider* collider = o.GetComponent<platform::Collider>()) ShowWorldPoint(collider->Bounds().center);
  else ShowWorldPoint(target.Position());
}

// Without a main camera the point's x and y are taken as screen coordinates.
void TutorialHighlight::ShowWorldPoint(const Vec3& point) {
  if (_isShown) return;
  platform::Camera* main = platform::Camera::Main();
  ui::Canvas* canvas = RootCanvasOf(*this);
  const Vec2 screen = main ? Vec2(main->WorldToScreenPoint(point)) : Vec2(point);
  Vec2 local = screen;
  if (const auto* canvasRect = canvas ? dynamic_cast<const ui::RectTransform*>(&canvas->GetTransform()) : nullptr)
    ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, CameraOf(canvas), local);
  OpenAt(local);
}

// The first opening wins: until Hide is called, further calls change nothing.
void TutorialHighlight::OpenAt(const Vec2& canvasPoint) {
  if (_isShown) return;
  _isShown = true;
  Owner().SetActive(true);
  ui::Image* background = _background.Get();
  ui::RectTransform* mask = _mask.Get();
  // The closing sequence switches the background and the mask off one by one, so activating the
  // parent is not enough.
  if (background) background->Owner().SetActive(true);
  if (mask) mask->Owner().SetActive(true);
  _sequence.Kill();
  tween::Sequence s = tween::NewSequence();
  if (background) {
    platform::Color c = background->color;
    c.a = 0;
    background->color = c;
    s.Append(ui::Fade(*background, 1, _fadeDuration));
  }
  if (mask) {
    if (ui::Canvas* canvas = RootCanvasOf(*this)) PlaceAt(*mask, *canvas, canvasPoint);
    // The opening starts wide and narrows to its normal size, from 3 to 1 by default, over a point
    // that is already final.
    mask->SetLocalScale(Vec3(_startScale));
    s.Join(tween::Scale(*mask, 1.0f, _scaleDuration));
  }
  s.SetLink(Owner());
  _sequence = s;
}

// Clears the flag before the animation, so a new show is accepted while the old opening is still
// closing.
void TutorialHighlight::Hide() {
  if (!_isShown) return;
  _isShown = false;
  _sequence.Kill();
  ui::Image* background = _background.Get();
  ui::RectTransform* mask = _mask.Get();
  tween::Sequence s = tween::NewSequence();
  if (background) s.Append(ui::Fade(*background, 0, _fadeDuration));
  if (mask) s.Join(tween::Scale(*mask, _startScale, _scaleDuration));
  platform::Ref<TutorialHighlight> self = this;
  s.OnComplete([self] {
    TutorialHighlight* h = self.Get();
    // A highlight opened again meanwhile keeps its objects on.
    if (!h || h->_isShown) return;
    if (ui::Image* b = h->_background.Get()) b->Owner().SetActive(false);
    if (ui::RectTransform* m = h->_mask.Get()) m->Owner().SetActive(false);
    h->Owner().SetActive(false);
  });
  s.SetLink(Owner());
  _sequence = s;
}

void RegisterTutorialOverlays() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TutorialDialogSystem>("TutorialDialogSystem");
  ComponentRegistry::Register<TutorialDialog>("TutorialDialog");
  ComponentRegistry::Register<TutorialPointer>("TutorialPointer");
  ComponentRegistry::Register<TutorialHighlight>("TutorialHighlight");
}

}  // namespace game
