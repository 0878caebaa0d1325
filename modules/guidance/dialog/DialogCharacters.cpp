/*
 * Puts dialog characters on screen by pairing a UI widget with a rig: the rig's camera renders the
 * character into a texture of its own, and the widget shows that texture. Rigs and widgets come
 * from two pools made in Initialize, which must run before a character is shown. ShowCharacter
 * spawns and links a pair, sets it on its entry point and refreshes it; RefreshCharacter tweens it
 * to its place. HideCharacter slides it out, and the pair returns to the pools when that tween
 * ends. Until then the slot counts as leaving and its rig keeps its lane.
 */
#include "modules/guidance/dialog/DialogCharacters.h"

#include <algorithm>
#include <span>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace modules::guidance {

namespace tw = platform::tween;
using platform::Ref;
using platform::ui::RectTransform;

void PairAlignmentRect::Describe(platform::serial::Fields<PairAlignmentRect>& f) {
  f("key", &PairAlignmentRect::key)("value", &PairAlignmentRect::value);
}

// A repeated alignment throws, since emplace alone would silently keep the first point and ignore
// the second.
std::map<eCharacterAlignment, Ref<RectTransform>> ToDictionary(const std::vector<PairAlignmentRect>& list) {
  std::map<eCharacterAlignment, Ref<RectTransform>> out;
  for (const PairAlignmentRect& pair : list)
    if (!out.emplace(pair.key, pair.value).second)
      throw platform::MisuseError("PairAlignmentRect: two points for one alignment");
  return out;
}

void CharacterExpressionData::Describe(platform::serial::Fields<CharacterExpressionData>& f) {
  f("key", &CharacterExpressionData::key)("visual", &CharacterExpressionData::visual)(
      "audioClips", &CharacterExpressionData::audioClips);
}

// Goes through the whole list, so the expression shown before is switched off in the same pass. An
// id that matches nothing leaves all of them hidden.
void DialogCharacter::Show(const std::string& expressionId, bool focus) {
  Owner().SetActive(true);
  for (const CharacterExpressionData& expression : _expressions) {
    if (expression.key == expressionId) ShowExpression(expression, focus);
    else HideExpression(expression);
  }
}

void DialogCharacter::Hide() {
  for (const CharacterExpressionData& expression : _expressions) HideExpression(expression);
  Owner().SetActive(false);
}

// The sound half of showing an expression, shared by the 2D and 3D characters, which call it after
// their visual part. A speaker without focus stays silent. The check for an empty list must come
// before the random pick, which needs at least one element.
void DialogCharacter::ShowExpression(const CharacterExpressionData& expression, bool focus) {
  platform::AudioSource* source = _audioSource.Get();
  if (!focus || !source || expression.audioClips.empty()) return;
  const std::string& clip = platform::Random::Audio().Element(std::span<const std::string>(expression.audioClips));
  // A clip name that is not found is skipped quietly; the expression still shows.
  if (const platform::AudioClip* c = platform::AudioClips::Find(clip)) source->PlayOneShot(c);
}

void DialogCharacter2D::Describe(platform::serial::Fields<DialogCharacter2D>& f) {
  f("id", &DialogCharacter2D::id)("_expressions", &DialogCharacter2D::_expressions)(
      "_audioSource", &DialogCharacter2D::_audioSource);
}

void DialogCharacter2D::ShowExpression(const CharacterExpressionData& expression, bool focus) {
  // The visual comes on whatever the focus is; focus decides just about the sound.
  if (platform::SceneObject* visual = expression.visual.Get()) visual->SetActive(true);
  DialogCharacter::ShowExpression(expression, focus);
}

void DialogCharacter2D::HideExpression(const CharacterExpressionData& expression) {
  if (platform::SceneObject* visual = expression.visual.Get()) visual->SetActive(false);
}

void DialogCharacter3D::Describe(platform::serial::Fields<DialogCharacter3D>& f) {
  f("id", &DialogCharacter3D::id)("_expressions", &DialogCharacter3D::_expressions)(
      "_audioSource", &DialogCharacter3D::_audioSource)("_animator", &DialogCharacter3D::_animator);
}

void DialogCharacter3D::ShowExpression(const CharacterExpressionData& expression, bool focus) {
  // The expression's key doubles as the name of the animation to play.
  if (platform::Animator* animator = _animator.Get()) animator->Play(expression.key);
  DialogCharacter::ShowExpression(expression, focus);
}

void DialogCharacterDisplayer::Describe(platform::serial::Fields<DialogCharacterDisplayer>& f) {
  f("_camera", &DialogCharacterDisplayer::_camera)("_baseRenderTexture", &DialogCharacterDisplayer::_baseRenderTexture)(
      "_characters", &DialogCharacterDisplayer::_characters);
}

// Rigs stand side by side so that one camera does not catch another's character. The home position
// is taken once, at the first placement: a pooled rig that moves from lane 2 to lane 1 ends at
// home + 1 * LANE_WIDTH, not at the sum of both shifts.
void DialogCharacterDisplayer::PlaceInLane(int lane) {
  if (!_placed) {
    _home = GetTransform().LocalPosition();
    _placed = true;
  }
  _lane = lane;
  GetTransform().SetLocalPosition(_home + platform::Vec3(LANE_WIDTH * static_cast<float>(lane), 0, 0));
}

void DialogCharacterDisplayer::Initialize() {
  // The name is made once per rig and kept when the pool hands it out again. The counter is shared
  // by all rigs, so two of them with the base name Face get Face#1 and Face#2 and never draw into
  // the same texture.
  if (_renderTexture.empty()) {
    static int made = 0;
    _renderTexture = _baseRenderTexture + "#" + std::to_string(++made);
  }
  if (platform::Camera* camera = _camera.Get()) camera->targetTexture = _renderTexture;
}

void DialogCharacterDisplayer::Show(const DialogCharacterData& data) {
  Owner().SetActive(true);
  if (platform::Camera* camera = _camera.Get()) camera->SetEnabled(true);
  // All are hidden first, because a pooled rig may still have another character on. If no id
  // matches, the rig stays active with nobody in it.
  for (const auto& character : _characters)
    if (DialogCharacter* c = character.Get()) c->Hide();
  for (const auto& character : _characters)
    if (DialogCharacter* c = character.Get(); c && c->id == data.characterId) {
      c->Show(data.expression, data.focus);
      return;
    }
}

void DialogCharacterDisplayer::Hide() {
  Owner().SetActive(false);
  if (platform::Camera* camera = _camera.Get()) camera->SetEnabled(false);
  for (const auto& character : _characters)
    if (DialogCharacter* c = character.Get()) c->Hide();
}

void DialogCharacterWidget::Describe(platform::serial::Fields<DialogCharacterWidget>& f) {
  f("_rawImage", &DialogCharacterWidget::_rawImage)("_canvasGroup", &DialogCharacterWidget::_canvasGroup)(
      "_rectTransform", &DialogCharacterWidget::_rectTransform)("_focusColor", &DialogCharacterWidget::_focusColor)(
      "_unfocusColor", &DialogCharacterWidget::_unfocusColor);
}

// The rig's Initialize has to run before RenderTexture is read, since the texture name is made
// there. Without a rig the widget keeps whatever texture it had.
void DialogCharacterWidget::Initialize(DialogCharacterDisplayer* displayer, int lane) {
  _displayer = displayer;
  if (!displayer) return;
  displayer->PlaceInLane(lane);
  displayer->Initialize();
  if (auto* image = _rawImage.Get()) image->texture = displayer->RenderTexture();
}

// Prepares a slot for its entrance: a tween left from earlier use is killed first so it cannot
// move the widget again, and alpha 0 gives the fade in Refresh something to start from.
void DialogCharacterWidget::SetOnEntryPoint(RectTransform* entryPoint) {
  _sequence.Kill();
  Owner().SetActive(true);
  if (auto* rect = _rectTransform.Get(); rect && entryPoint) rect->SetAnchoredPosition(entryPoint->AnchoredPosition());
  if (auto* g = _canvasGroup.Get()) g->alpha = 0;
}

// Used both for a slot that has just entered and for one already standing. Killing the old
// sequence lets a quick second refresh start from where the widget is now, with no two tweens
// pulling at it.
void DialogCharacterWidget::Refresh(const DialogCharacterData& data, RectTransform* alignmentPoint) {
  _sequence.Kill();
  _sequence = tw::NewSequence().SetId("UI");
  if (auto* rect = _rectTransform.Get()) {
    // Without an alignment point the present position serves as the base. With a point at (100, 0)
    // and an offset of (20, 0) the widget goes to (120, 0).
    const platform::Vec2 target = (alignmentPoint ? alignmentPoint->AnchoredPosition() : rect->AnchoredPosition()) + data.offset;
    _sequence.Join(platform::ui::AnchorPos(*rect, target, 0.2f));
  }
  if (auto* g = _canvasGroup.Get()) _sequence.Join(platform::ui::Fade(*g, 1, 0.2f));
  if (auto* image = _rawImage.Get())
    _sequence.Join(platform::ui::TweenColor(*image, data.focus ? _focusColor : _unfocusColor, 0.2f));
  // A negative x scale mirrors the picture while the size stays the same: a flipped character
  // without focus gets (-0.95, 0.95, 0.95).
  const float s = data.focus ? 1.0f : 0.95f;
  _sequence.Join(tw::Scale(GetTransform(), platform::Vec3(data.flipped ? -s : s, s, s), 0.2f));
  if (data.focus) GetTransform().SetAsLastSibling();
  else GetTransform().SetAsFirstSibling();
  if (DialogCharacterDisplayer* rig = _displayer.Get()) rig->Show(data);
  _currentData = data;
}

// Without an exit point the widget fades out where it stands. The rig is hidden at the end of the
// tween and not at its start, so the picture stays live while it slides.
void DialogCharacterWidget::Hide(RectTransform* exitPoint, std::function<void()> onComplete) {
  _sequence.Kill();
  _sequence = tw::NewSequence().SetId("UI");
  if (auto* rect = _rectTransform.Get(); rect && exitPoint)
    _sequence.Join(platform::ui::AnchorPos(*rect, exitPoint->AnchoredPosition(), 0.2f));
  if (auto* g = _canvasGroup.Get()) _sequence.Join(platform::ui::Fade(*g, 0, 0.2f));
  // A Ref and not a bare pointer, as the widget may be destroyed before the tween ends. onComplete
  // is called in either case.
  Ref<DialogCharacterWidget> self(this);
  _sequence.OnComplete([self, onComplete = std::move(onComplete)] {
    if (DialogCharacterWidget* w = self.Get()) {
      if (DialogCharacterDisplayer* rig = w->_displayer.Get()) rig->Hide();
      w->Owner().SetActive(false);
    }
    if (onComplete) onComplete();
  });
}

// Unlinks the rig and gives it back to its pool. With _displayer cleared, the widget no longer
// holds a lane, and a second call finds no rig to return.
void DialogCharacterWidget::Dispose(framework::IPool<DialogCharacterDisplayer>& displayersPool) {
  _sequence.Kill();
  if (DialogCharacterDisplayer* rig = _displayer.Get()) {
    rig->Hide();
    displayersPool.Despawn(rig);
  }
  _displayer = nullptr;
}

void DialogPopupCharactersContent::Describe(platform::serial::Fields<DialogPopupCharactersContent>& f) {
  f("_displayerTemplate", &DialogPopupCharactersContent::_displayerTemplate)(
      "_displayersContainer", &DialogPopupCharactersContent::_displayersContainer)(
      "_entryPoints", &DialogPopupCharactersContent::_entryPoints)(
      "_alignmentPoints", &DialogPopupCharactersContent::_alignmentPoints)(
      "_characterWidgetTemplate", &DialogPopupCharactersContent::_characterWidgetTemplate)(
      "_characterWidgetsContainer", &DialogPopupCharactersContent::_characterWidgetsContainer);
}

void DialogPopupCharactersContent::Initialize() {
  if (platform::Transform* rigs = _displayersContainer.Get()) {
    // The rigs sit outside the UI.
    rigs->SetParent(nullptr, true);
    // Reset after leaving the UI parent, so that a scale taken from the canvas does not reach the
    // rigs.
    rigs->SetLocalScale(platform::Vec3(1));
    _displayersPool = std::make_unique<framework::InternalPool<DialogCharacterDisplayer>>(_displayerTemplate.asset, *rigs,
                                                                                         2, _injector);
  }
  if (platform::Transform* slots = _characterWidgetsContainer.Get())
    _widgetsPool = std::make_unique<framework::InternalPool<DialogCharacterWidget>>(_characterWidgetTemplate.asset,
                                                                                    *slots, 2, _injector);
  _activeSlots.clear();
  // Both conversions throw if a point list names an alignment twice.
  _entries = ToDictionary(_entryPoints);
  _alignments = ToDictionary(_alignmentPoints);
}

// A missing entry and a point that no longer exists are logged alike and give null. Callers accept
// that: the widget then keeps its position on entering, aligning or leaving.
RectTransform* DialogPopupCharactersContent::Point(const std::map<eCharacterAlignment, Ref<RectTransform>>& points,
                                                   eCharacterAlignment alignment) const {
  auto it = points.find(alignment);
  if (it == points.end() || !it->second) {
    platform::Log::Error("'" + Owner().Path() + "': no point for alignment " + std::to_string(static_cast<int>(alignment)));
    return nullptr;
  }
  return it->second.Get();
}

// Also null when the entry is there but its widget has been destroyed; ShowCharacter then spawns a
// new one and overwrites the entry.
DialogCharacterWidget* DialogPopupCharactersContent::ActiveSlot(const std::string& characterId) const {
  auto it = _activeSlots.find(characterId);
  return it == _activeSlots.end() ? nullptr : it->second.Get();
}

// Tries lanes upwards from 0. With active rigs in lanes 0 and 2 and a leaving one in lane 1 the
// answer is 3; once the leaving rig is returned, it is 1. The search ends because the slots are
// finite in number.
int DialogPopupCharactersContent::LowestFreeLane() const {
  for (int lane = 0;; ++lane) {
    bool taken = false;
    for (const auto& [id, slot] : _activeSlots)
      if (const DialogCharacterWidget* w = slot.Get(); w && w->Displayer() && w->Displayer()->Lane() == lane) taken = true;
    for (const auto& slot : _leavingSlots)  // still sliding out, their rigs still render
      if (const DialogCharacterWidget* w = slot.Get(); w && w->Displayer() && w->Displayer()->Lane() == lane) taken = true;
    if (!taken) return lane;
  }
}

void DialogPopupCharactersContent::ShowCharacter(const DialogCharacterData& data) {
  // A character already on screen is just refreshed, and its entry point is not used again.
  if (!ActiveSlot(data.characterId)) {
    if (!_widgetsPool || !_displayersPool) return;
    DialogCharacterDisplayer* rig = _displayersPool->Spawn();
    DialogCharacterWidget* slot = _widgetsPool->Spawn();
    // A rig without a widget would never be shown, so it goes straight back.
    if (!slot) {
      _displayersPool->Despawn(rig);
      return;
    }
    // The lane is found before the slot enters _activeSlots, so a lane the rig held in earlier use
    // does not count as taken.
    slot->Initialize(rig, LowestFreeLane());
    slot->GetTransform().SetAsLastSibling();
    slot->SetOnEntryPoint(Point(_entries, data.entryPoint));
    _activeSlots[data.characterId] = slot;
  }
  RefreshCharacter(data);
}

void DialogPopupCharactersContent::RefreshCharacter(const DialogCharacterData& data) {
  if (DialogCharacterWidget* slot = ActiveSlot(data.characterId)) slot->Refresh(data, Point(_alignments, data.alignment));
}

void DialogPopupCharactersContent::HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) {
  auto it = _activeSlots.find(characterId);
  if (it == _activeSlots.end()) return;
  Ref<DialogCharacterWidget> slot = it->second;
  // Erased at once and not when the tween ends: showing the same character during the slide gets a
  // new pair, and the old one finishes leaving by itself. The Ref is copied beforehand because
  // erasing ends the iterator.
  _activeSlots.erase(it);
  DialogCharacterWidget* widget = slot.Get();
  if (!widget) return;
  // Keeps the lane reserved while the rig still renders.
  _leavingSlots.push_back(slot);
  Ref<DialogPopupCharactersContent> self(this);
  // Runs when the slide is over, by which time the popup or the widget may be gone, hence the
  // Refs. The rig is given back first, through the widget that holds it, and then the widget
  // itself.
  widget->Hide(Point(_entries, exitPoint), [self, slot] {
    DialogPopupCharactersContent* content = self.Get();
    DialogCharacterWidget* w = slot.Get();
    if (!content || !w) return;
    std::erase_if(content->_leavingSlots, [w](const Ref<DialogCharacterWidget>& r) { return r.Get() == w; });
    if (content->_displayersPool) w->Dispose(*content->_displayersPool);
    if (content->_widgetsPool) content->_widgetsPool->Despawn(w);
  });
}

// Takes active characters off without an exit tween; the widget's Dispose kills any tween still
// running before the widget returns to its pool.
void DialogPopupCharactersContent::ClearAll() {
  for (auto& [id, slot] : _activeSlots)
    if (DialogCharacterWidget* w = slot.Get()) {
      if (_displayersPool) w->Dispose(*_displayersPool);
      if (_widgetsPool) _widgetsPool->Despawn(w);
    }
  _activeSlots.clear();
  _leavingSlots.clear();
}

void DialogPopupCharactersContent::Dispose() {
  // Slots go back to the pools before the pools themselves are disposed.
  ClearAll();
  if (_displayersPool) _displayersPool->Dispose();
  if (_widgetsPool) _widgetsPool->Dispose();
}

}  // namespace modules::guidance
