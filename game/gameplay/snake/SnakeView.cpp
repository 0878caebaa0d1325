/*
 * Keeps the chain behind a snake's head as one ordered list, bodies first and the tail last, with
 * the head held apart in _headInstance. WarmUp can make the head and fill the pools ahead of time;
 * Initialize then adds tail and bodies, links and spreads them, and starts the level counter.
 * Edits change the list and then call Relink, which rebuilds the links between segments from it.
 * The label works apart from the chain: UpdateLevelLabel sets a target, a routine counts the text
 * up to it, and a pulse and the mask padding follow the label's scale.
 */
#include "game/gameplay/snake/SnakeView.h"

#include <algorithm>

#include "game/gameplay/snake/SnakeAnimations.h"
#include "game/gameplay/snake/SnakeContacts.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Quat;
using platform::Transform;
using platform::Vec3;
namespace tween = platform::tween;

namespace {
constexpr const char* LEVEL_FORMAT_PREFIX = "Lv.";
}

void SnakeView::Describe(platform::serial::Fields<SnakeView>& f) {
  f("_headTemplate", &SnakeView::_headTemplate);
  f("_placedHead", &SnakeView::_placedHead);
  f("_enableCollect", &SnakeView::_enableCollect);
  f("_bodySegmentTemplate", &SnakeView::_bodySegmentTemplate);
  f("_tailTemplate", &SnakeView::_tailTemplate);
  f("_levelLabel", &SnakeView::_levelLabel);
  f("_levelLabelProgress", &SnakeView::_levelLabelProgress);
  f("_levelLabelMask", &SnakeView::_levelLabelMask);
  f("_topPaddingMarginForLevel", &SnakeView::_topPaddingMarginForLevel);
  f("_levelLabelTransform", &SnakeView::_levelLabelTransform);
  f("_levelTransformForScale", &SnakeView::_levelTransformForScale);
  f("_levelScaleAnimationDuration", &SnakeView::_levelScaleAnimationDuration);
  f("_levelScaleAnimationMultiplier", &SnakeView::_levelScaleAnimationMultiplier);
  f("_segmentsRoot", &SnakeView::_segmentsRoot);
  f("_initialBodySegments", &SnakeView::_initialBodySegments, platform::serial::Range(0, 1000));
  f("_speedFX", &SnakeView::_speedFX);
  f("_levelUpFX", &SnakeView::_levelUpFX);
  f("_appearFX", &SnakeView::_appearFX);
}

void SnakeView::OnCreated() {
  // Room for the chain to take every spare without growing.
  _segments.reserve(64 + SPARE_BODY_SEGMENTS);
  // "Lv." and the longest int take 14 characters, so a changing label does not have to grow the
  // string.
  _levelText.reserve(16);
  CaptureLabelDefaults();
}

// Fills in unset label transforms, each from the one before it, so the order matters. The original
// scale is taken once only: read again during a pulse it would be the enlarged one, and the label
// would grow from pulse to pulse.
void SnakeView::CaptureLabelDefaults() {
  if (!_levelLabelTransform && _levelLabel) _levelLabelTransform.Reset(&_levelLabel->GetTransform());
  if (!_levelTransformForScale && _levelLabelTransform) _levelTransformForScale = _levelLabelTransform;
  if (!_hasLevelScaleOriginal && _levelTransformForScale) {
    _levelScaleOriginal = _levelTransformForScale->LocalScale();
    _hasLevelScaleOriginal = true;
  }
}

// Called by both WarmUp and Initialize. A pool that already has its template is left alone, so the
// objects made by the warm-up are kept.
void SnakeView::MakePools() {
  if (!_segmentsRoot) _segmentsRoot.Reset(&GetTransform());
  Transform& root = *_segmentsRoot;
  if (!_bodyPool.Template() && _bodySegmentTemplate) _bodyPool = SnakeObjectPool(_bodySegmentTemplate.Get(), &root);
  if (!_tailPool.Template() && _tailTemplate) _tailPool = SnakeObjectPool(_tailTemplate.Get(), &root);
}

// Looks for the head in order: one placed under the root, a copy of the template, then a segment
// already among the children. Needs _segmentsRoot, so MakePools has to run first. Only a copied
// head answers true, which keeps Initialize from moving a placed one.
bool SnakeView::MakeHead() {
  Transform& root = *_segmentsRoot;
  SnakeSegmentController* head = nullptr;
  bool copied = false;
  if (_placedHead && _placedHead->GetTransform().IsChildOf(root)) {
    head = _placedHead.Get();
  } else if (_headTemplate) {
    if (platform::SceneObject* o = platform::Instantiate(*_headTemplate, GetTransform().Position(), GetTransform().Rotation(), &root))
      head = o->GetComponent<SnakeSegmentController>();
    copied = head != nullptr;
    // The head's collector is switched on with the collection work (_enableCollect).
  } else {
    head = Owner().GetComponentInChildren<SnakeSegmentController>();
  }
  if (!head) {
    platform::Log::Error("SnakeView '" + Owner().Name() + "': no head segment");
    return false;
  }
  if (head->GetTransform().Parent() != &root) head->GetTransform().SetParent(&root, true);
  if (copied) head->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
  head->SetSegmentRole(SnakeSegmentRole::Head);
  _headInstance.Reset(head);
  return copied;
}

void SnakeView::WarmUp() {
  if (_initialized || _warmed) return;
  MakePools();
  if (!_headInstance) _headMadeEarly = MakeHead();
  // A negative count is raised to 0 before the cast, as it would otherwise wrap to a huge size.
  // With 5 initial segments the pool is grown by 5 + 48 = 53.
  _bodyPool.Grow(static_cast<size_t>(std::max(_initialBodySegments, 0)) + SPARE_BODY_SEGMENTS);
  // One for Initialize to take and one spare, the same as the path without a warm-up ends with.
  _tailPool.Grow(2);
  _warmed = true;
}

void SnakeView::Initialize() {
  MakePools();
  if (!_headInstance) {
    MakeHead();
  } else if (_headMadeEarly) {
    // Made by the warm-up: the snake may have been moved since.
    _headInstance->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
  }
  _headMadeEarly = false;
  if (SnakeSegmentController* head = _headInstance.Get())
    _headAnimationController.Reset(head->GetComponent<SnakeHeadAnimationController>());

  // The head must be there by now, since a new tail takes its pose, and the tail must come before
  // the bodies, which are inserted in front of it.
  EnsureTailExists();
  // Stops at the first failure, as a missing or unusable template would fail, and log, again for
  // each remaining segment.
  for (int i = 0; i < _initialBodySegments; ++i)
    if (!AddBodySegment()) break;
  Relink();
  LayOutInitialSegments();
  if (!_initialized && !_warmed) {
    // Growth and bites take and give back these instead of making and destroying objects.
    _bodyPool.Grow(SPARE_BODY_SEGMENTS);
    _tailPool.Grow(1);
  }
  _initialized = true;
  // On a first Initialize nothing has been displayed yet, so this sets the starting state without
  // a pulse.
  UpdateLevelLabel(0, 0);
  // A repeated Initialize would otherwise leave two routines writing to the same label.
  StopRoutine(_countRoutine);
  _countRoutine = StartRoutine(CountLevelRoutine());
}

// Makes a segment at the pose of the reference, or of the root when there is none, from the
// template's pool if it has one. The caller still has to set the role and put the segment in the
// list.
SnakeSegmentController* SnakeView::MakeSegment(const platform::AssetRef<platform::Template>& t, SnakeSegmentController* reference) {
  Transform& root = _segmentsRoot ? *_segmentsRoot : GetTransform();
  const Transform& pose = reference ? reference->GetTransform() : root;
  SnakeObjectPool* pool = PoolOf(t.Get());
  platform::SceneObject* o = pool && pool->Template() ? pool->Take(pose.Position(), pose.Rotation())
                                                      : platform::Instantiate(*t, pose.Position(), pose.Rotation(), &root);
  SnakeSegmentController* segment = o ? o->GetComponent<SnakeSegmentController>() : nullptr;
  if (!segment) {
    platform::Log::Error("SnakeView '" + Owner().Name() + "': template '" + t.path + "' has no SnakeSegmentController");
    if (o) Owner().GetEngine().Destroy(*o);
    return nullptr;
  }
  // ReleaseSegment finds the way back to the right pool by these two, even when another snake
  // holds the segment by then.
  segment->_madeBy.Reset(this);
  segment->_madeFrom = t.Get();
  // A reused segment may have been bitten off another snake that had adopted it.
  if (SnakeSegmentCollisionHandler* handler = segment->GetComponent<SnakeSegmentCollisionHandler>())
    handler->SetSnakeController(Owner().GetComponentInParent<SnakeController>());
  return segment;
}

SnakeObjectPool* SnakeView::PoolOf(const platform::Template* t) {
  // Without this a null template would match a pool that has not been given one.
  if (!t) return nullptr;
  if (t == _bodyPool.Template()) return &_bodyPool;
  if (t == _tailPool.Template()) return &_tailPool;
  return nullptr;
}

// Takes a segment back for reuse by switching it off, or destroys it when it cannot be reused: its
// maker is gone or has no pool for its template, its object is already queued for destruction, or
// it is this snake's head. The segment may have been made by another snake's view.
void SnakeView::ReleaseSegment(SnakeSegmentController& segment) {
  SnakeView* maker = segment._madeBy.Get();
  if (!maker || !maker->PoolOf(segment._madeFrom) || segment.Owner().IsDestroyQueued() || &segment == _headInstance.Get()) {
    // Readable to the end of the frame; the chain forgets it when it goes.
    Owner().GetEngine().Destroy(segment.Owner());
    return;
  }
  // Unlinked before it is reset, so the chain no longer leads to a segment that may be handed out
  // again.
  if (std::erase(_segments, &segment) > 0) Relink();
  segment.ResetForReuse();
  segment.Owner().SetActive(false);
}

void SnakeView::Adopt(SnakeSegmentController& segment) {
  Transform& root = _segmentsRoot ? *_segmentsRoot : GetTransform();
  if (segment.GetTransform().Parent() != &root) segment.GetTransform().SetParent(&root, true);
}

void SnakeView::EnsureTailExists() {
  // Whatever stands last counts as the tail; its role is not looked at.
  if (!_segments.empty() && _segments.back()) return;
  if (!_tailTemplate) {
    platform::Log::Error("SnakeView '" + Owner().Name() + "': no tail template");
    return;
  }
  SnakeSegmentController* tail = MakeSegment(_tailTemplate, _headInstance.Get());
  if (!tail) return;
  tail->SetSegmentRole(SnakeSegmentRole::Tail);
  _segments.push_back(tail);
  Relink();
}

SnakeSegmentController* SnakeView::AddBodySegment() {
  EnsureTailExists();
  if (!_bodySegmentTemplate) {
    platform::Log::Warning("SnakeView '" + Owner().Name() + "': no body segment template");
    return nullptr;
  }
  // The new segment starts on top of the tail, or of the head when there is no tail.
  SnakeSegmentController* reference = Tail() ? Tail() : _headInstance.Get();
  SnakeSegmentController* segment = MakeSegment(_bodySegmentTemplate, reference);
  if (!segment) return nullptr;
  segment->SetSegmentRole(SnakeSegmentRole::Body);
  // Goes in just before the tail: b1, tail becomes b1, new, tail.
  _segments.insert(_segments.empty() ? _segments.begin() : _segments.end() - 1, segment);
  Relink();
  return segment;
}

bool SnakeView::TryAppendExistingSegment(SnakeSegmentController* segment) {
  // A segment listed twice would have its link overwritten when Relink reaches it the second time.
  if (!segment || std::find(_segments.begin(), _segments.end(), segment) != _segments.end()) return false;
  EnsureTailExists();
  Adopt(*segment);
  if (SnakeSegmentController* tail = Tail())
    segment->GetTransform().SetPositionAndRotation(tail->GetTransform().Position(), tail->GetTransform().Rotation());
  segment->SetSegmentRole(SnakeSegmentRole::Body);
  _segments.insert(_segments.empty() ? _segments.begin() : _segments.end() - 1, segment);
  Relink();
  return true;
}

// Makes the segment the new tail: with b1, t in the chain, x gives b1, t, x. A segment already in
// the chain is moved, so b1, b2, t with b1 gives b2, t, b1.
bool SnakeView::TryReplaceTail(SnakeSegmentController* segment) {
  if (!segment) return false;
  EnsureTailExists();
  Adopt(*segment);
  SnakeSegmentController* reference = Tail();
  if (auto it = std::find(_segments.begin(), _segments.end(), segment); it != _segments.end()) _segments.erase(it);
  if (reference && reference != segment) {
    // The old tail stays in the chain as its last body segment.
    if (auto it = std::find(_segments.begin(), _segments.end(), reference); it != _segments.end()) _segments.erase(it);
    _segments.push_back(reference);
    reference->SetSegmentRole(SnakeSegmentRole::Body);
  }
  // When the segment was the tail already there is no old tail to take a pose from, so the head's
  // is used.
  const SnakeSegmentController* poseOf = (reference && reference != segment) ? reference : _headInstance.Get();
  if (poseOf) segment->GetTransform().SetPositionAndRotation(poseOf->GetTransform().Position(), poseOf->GetTransform().Rotation());
  segment->SetSegmentRole(SnakeSegmentRole::Tail);
  _segments.push_back(segment);
  Relink();
  return true;
}

bool SnakeView::TryRemoveLastBodySegment(SnakeSegmentController*& removedSegment) {
  removedSegment = nullptr;
  // A single entry is the tail, which this never removes.
  if (_segments.size() < 2) return false;
  removedSegment = _segments[_segments.size() - 2];
  _segments.erase(_segments.end() - 2);
  // The caller still gets the pointer, but by then the segment is switched off for reuse or queued
  // for destruction, so it must not be kept as a live part of the snake.
  if (removedSegment) ReleaseSegment(*removedSegment);
  Relink();
  return true;
}

// Cuts out the bodies from start up to the tail and keeps the tail: b1, b2, b3, t cut at b2 leaves
// b1, t. The removed segments are handed over in order and not released, so the caller decides
// what becomes of them.
bool SnakeView::TryRemoveSegmentsFrom(SnakeSegmentController* start, std::vector<SnakeSegmentController*>* removed) {
  if (!removed) return false;
  removed->clear();
  if (!start || _segments.size() <= 1) return false;
  auto it = std::find(_segments.begin(), _segments.end() - 1, start);
  if (it == _segments.end() - 1) return false;  // not found, or the tail
  removed->assign(it, _segments.end() - 1);
  std::erase(*removed, nullptr);
  _segments.erase(it, _segments.end() - 1);
  EnsureTailExists();
  Relink();
  return !removed->empty();
}

// Unlike TryRemoveSegmentsFrom, takes the tail along: b1, b2, t cut at b2 leaves only b1. The cut
// may also start at the tail itself. A new tail is made only when nothing is left.
bool SnakeView::TrySeverSegmentsFrom(SnakeSegmentController* start, std::vector<SnakeSegmentController*>* removed) {
  if (!removed) return false;
  removed->clear();
  if (!start) return false;
  auto it = std::find(_segments.begin(), _segments.end(), start);
  if (it == _segments.end()) return false;
  removed->assign(it, _segments.end());
  std::erase(*removed, nullptr);
  _segments.erase(it, _segments.end());
  if (_segments.empty()) EnsureTailExists();
  Relink();
  return !removed->empty();
}

// Drops the pointers by comparing them, without reading the segment, whose object is going away.
void SnakeView::ForgetSegment(SnakeSegmentController* segment) {
  if (_headInstance.Get() == segment) _headInstance.Reset();
  if (std::erase(_segments, segment) > 0) Relink();
}

// Rebuilds the links as head, first segment and so on to the tail, and marks each as belonging to
// this view. Has to follow every change to the list. Segments that have left the list are not
// visited and keep their last links.
void SnakeView::Relink() {
  SnakeSegmentController* previous = _headInstance.Get();
  // Cleared first, so a head with no segments behind it does not keep pointing at an old one.
  if (previous) previous->NextSegment.Reset();
  for (SnakeSegmentController* s : _segments) {
    if (!s) continue;
    s->NextSegment.Reset();
    s->_chainView.Reset(this);
    if (previous) previous->NextSegment.Reset(s);
    previous = s;
  }
  if (SnakeSegmentController* head = _headInstance.Get()) head->_chainView.Reset(this);
}

// Spreads a freshly made chain out behind the head. If even one segment is more than 0.01 away the
// chain already has a shape, and it is left alone.
void SnakeView::LayOutInitialSegments() {
  SnakeSegmentController* head = _headInstance.Get();
  if (!head) return;
  const Vec3 headPosition = head->GetTransform().Position();
  for (SnakeSegmentController* s : _segments)
    if (s && glm::distance(s->GetTransform().Position(), headPosition) > 0.01f) return;
  const Quat rotation = head->GetTransform().Rotation();
  const Vec3 forward = head->GetTransform().Forward();
  // The distance grows by the length of each segment placed: with a head of length 1 and a first
  // segment of 0.5, the first sits 1 behind the head and the second 1.5.
  float d = head->Length();
  for (SnakeSegmentController* s : _segments) {
    if (!s) continue;
    s->GetTransform().SetPositionAndRotation(headPosition - forward * d, rotation);
    d += s->Length();
  }
}

// Moves the mask at once but only sets the target for the text, which CountLevelRoutine brings up
// over time.
void SnakeView::UpdateLevelLabel(int level, float progress) {
  const int previous = _targetLevel;
  _targetLevel = level;
  ApplyMaskPadding(progress);
  if (_hasDisplayedLevel && level != previous) PlayLevelPulse();
  _hasDisplayedLevel = true;
}

void SnakeView::ApplyMaskPadding(float progress) {
  const float x = _topPaddingMarginForLevel.x;
  const float y = _topPaddingMarginForLevel.y;
  float s = 1;
  if (Transform* t = _levelTransformForScale.Get(); t && t->LocalScale().y > platform::math::EPSILON) s = t->LocalScale().y;
  // At the default margins of 5 and 16, progress 0 gives 16, 0.5 gives 10.5 and 1 gives 5, so less
  // is hidden as progress rises. The result is scaled with the label, and 10.5 at scale 1.1
  // becomes 11.55.
  _levelMaskTopPadding = std::max((y - (y - x) * progress) * s, 0.0001f);
  // Kept so that the pulse can work the padding out again while the scale changes.
  _lastLevelProgress = progress;
  if (platform::ui::RectMask2D* mask = _levelLabelMask.Get()) mask->padding = platform::Vec4(0, 0, 0, _levelMaskTopPadding);
}

void SnakeView::SetLevelText(int levelNumber) {
  _levelText.assign(LEVEL_FORMAT_PREFIX);
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", levelNumber);
  _levelText.append(digits, static_cast<size_t>(std::max(n, 0)));
  if (platform::ui::Text* label = _levelLabel.Get()) label->SetText(_levelText);
  if (platform::ui::Text* filled = _levelLabelProgress.Get()) filled->SetText(_levelText);
}

int SnakeView::ReadShownLevel() const {
  const size_t at = _levelText.find(LEVEL_FORMAT_PREFIX);
  if (at == std::string::npos) return 0;
  int value = 0;
  // The 3 is the length of "Lv." and has to change with the prefix. "Lv.12" is read as 1, then 1 *
  // 10 + 2 = 12.
  for (size_t i = at + 3; i < _levelText.size() && _levelText[i] >= '0' && _levelText[i] <= '9'; ++i)
    value = value * 10 + (_levelText[i] - '0');
  return value;
}

platform::Routine SnakeView::CountLevelRoutine() {
  const double start = platform::Time::TimeSinceStart();
  SetLevelText(0);
  int shown = ReadShownLevel();
  for (;;) {
    const int gap = _targetLevel - shown;
    co_await platform::WaitSeconds(gap >= 20 ? 0.01f : gap >= 10 ? 0.025f : 0.05f);
    if (shown < _targetLevel) {
      // In the first half second the text jumps to the target, so a snake that starts at a high
      // level does not count up from 0.
      shown = platform::Time::TimeSinceStart() - start <= 0.5 ? _targetLevel : shown + 1;
      SetLevelText(shown);
    }
  }
}

void SnakeView::PlayLevelPulse() {
  CaptureLabelDefaults();
  Transform* t = _levelTransformForScale.Get();
  if (!t || _levelScaleAnimationDuration <= 0 || _levelScaleAnimationMultiplier <= 0) return;
  // No restore is asked for, because the next line sets the scale anyway.
  StopLevelPulse(false);
  t->SetLocalScale(_levelScaleOriginal);
  const float half = _levelScaleAnimationDuration * 0.5f;
  _levelScaleTween = tween::NewSequence();
  // With the defaults, grows to 1.1 times the original in 0.175 s and shrinks back in the same
  // time. The padding depends on the scale, so it is worked out again on each update, and a pulse
  // cut short still puts the scale back.
  _levelScaleTween.Append(tween::Scale(*t, _levelScaleOriginal * _levelScaleAnimationMultiplier, half).SetEase(_levelScaleEase))
      .Append(tween::Scale(*t, _levelScaleOriginal, half).SetEase(tween::Ease::OutQuad))
      .OnUpdate([this] { ApplyMaskPadding(_lastLevelProgress); })
      .OnKill([this] {
        if (Transform* scaled = _levelTransformForScale.Get()) scaled->SetLocalScale(_levelScaleOriginal);
        ApplyMaskPadding(_lastLevelProgress);
      })
      .SetLink(Owner());
}

void SnakeView::StopLevelPulse(bool restore) {
  if (!_levelScaleTween.IsActive()) return;
  _levelScaleTween.Kill();
  if (restore)
    if (Transform* t = _levelTransformForScale.Get()) t->SetLocalScale(_levelScaleOriginal);
  // Comes after the scale is restored, since the padding is worked out from it.
  ApplyMaskPadding(_lastLevelProgress);
}

void SnakeView::OnDisabled() { StopLevelPulse(true); }

void SnakeView::OnDestroyed() {
  // Segments and a head that outlast the view must not go on naming it as their chain's owner.
  for (SnakeSegmentController* s : _segments)
    if (s) s->_chainView.Reset();
  if (SnakeSegmentController* head = _headInstance.Get()) head->_chainView.Reset();
}

void SnakeView::OnLateFrame() {
  Transform* label = _levelLabelTransform.Get();
  if (!label) return;
  platform::Camera* camera = _cachedCamera.Get();
  // The main camera is looked up again only when the kept one is gone or switched off.
  if (!camera || !camera->IsActiveAndEnabled()) {
    camera = platform::Camera::Main();
    _cachedCamera.Reset(camera);
  }
  if (!camera) return;
  // Points from the camera to the label, so the label faces the way the camera looks and its text
  // is not mirrored.
  const Vec3 look = label->Position() - camera->GetTransform().Position();
  // With the camera exactly at the label there is no direction to turn to.
  if (glm::dot(look, look) <= 0) return;
  label->SetRotation(platform::math::LookRotation(look, camera->GetTransform().Up()));
}

void SnakeView::ShowSpeedFX(bool show) {
  platform::ParticleSystem* fx = _speedFX.Get();
  if (!fx) return;
  if (show) fx->Play();
  else fx->Stop();
}

void SnakeView::ShowLevelUpFX() {
  if (platform::ParticleSystem* fx = _levelUpFX.Get()) fx->Play();
}

void SnakeView::ShowAppearFX() {
  if (platform::ParticleSystem* fx = _appearFX.Get()) fx->Play();
}

void SnakeView::SetCollectableSensorActive(bool isActive, float durationOverride) {
  // After a warm-up the head exists before Initialize has looked up its animation controller, so
  // it is fetched here when first needed.
  if (!_headAnimationController && _headInstance)
    _headAnimationController.Reset(_headInstance->GetComponent<SnakeHeadAnimationController>());
  SnakeHeadAnimationController* head = _headAnimationController.Get();
  if (!head) return;
  if (isActive) head->NotifyEating(durationOverride);
  else head->ResetEating();
}

}  // namespace game
