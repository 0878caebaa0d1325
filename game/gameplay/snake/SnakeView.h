#pragma once
// Builds a snake's visible chain from its head, body and tail templates, keeps the ordered
// list of segments and edits it as the snake grows, shrinks or is cut; shows the snake's
// level ("Lv.{0}") counting up, pulsing on change and facing the camera; plays its effects.
#include <string>
#include <vector>

#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeObjectPool.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class ParticleSystem;
class Template;
class Camera;
namespace ui {
class RectMask2D;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class SnakeView : public platform::Component, public ISnakeView {
 public:
  platform::AssetRef<platform::Template> _headTemplate;
  // A head already placed under the segments root, used as it is.
  platform::Ref<SnakeSegmentController> _placedHead;
  bool _enableCollect = false;
  platform::AssetRef<platform::Template> _bodySegmentTemplate;
  platform::AssetRef<platform::Template> _tailTemplate;
  platform::Ref<platform::ui::Text> _levelLabel;
  // The filled copy of the label, shown through the mask from the bottom by the progress.
  platform::Ref<platform::ui::Text> _levelLabelProgress;
  platform::Ref<platform::ui::RectMask2D> _levelLabelMask;
  platform::Vec2 _topPaddingMarginForLevel{5, 16};
  platform::Ref<platform::Transform> _levelLabelTransform;
  platform::Ref<platform::Transform> _levelTransformForScale;
  float _levelScaleAnimationDuration = 0.35f;
  float _levelScaleAnimationMultiplier = 1.1f;
  platform::tween::Ease _levelScaleEase = platform::tween::Ease::OutBack;
  platform::Ref<platform::Transform> _segmentsRoot;
  int _initialBodySegments = 0;
  platform::Ref<platform::ParticleSystem> _speedFX;
  platform::Ref<platform::ParticleSystem> _levelUpFX;
  platform::Ref<platform::ParticleSystem> _appearFX;

  // ISnakeView
  void Initialize() override;
  SnakeSegmentController* Head() const override { return _headInstance.Get(); }
  SnakeHeadAnimationController* HeadAnimation() const override { return _headAnimationController.Get(); }
  const std::vector<SnakeSegmentController*>& Segments() const override { return _segments; }
  SnakeSegmentController* Tail() const override { return _segments.empty() ? nullptr : _segments.back(); }
  SnakeSegmentController* AddBodySegment() override;
  bool TryAppendExistingSegment(SnakeSegmentController* segment) override;
  bool TryReplaceTail(SnakeSegmentController* segment) override;
  void EnsureTailExists() override;
  bool TryRemoveLastBodySegment(SnakeSegmentController*& removedSegment) override;
  bool TryRemoveSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removed) override;
  bool TrySeverSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removed) override;
  void ReleaseSegment(SnakeSegmentController& segment) override;
  void UpdateLevelLabel(int level, float progress) override;
  void ShowSpeedFX(bool show) override;
  void ShowLevelUpFX() override;
  void ShowAppearFX() override;

  bool IsCollectEnabled() const { return _enableCollect; }
  void SetLevelText(int levelNumber);
  void SetCollectableSensorActive(bool isActive, float durationOverride);

  // The label as shown, and the top padding of its progress mask.
  const std::string& LevelText() const { return _levelText; }
  int TargetLevel() const { return _targetLevel; }
  float LevelMaskTopPadding() const { return _levelMaskTopPadding; }
  bool IsInitialized() const { return _initialized; }
  // Makes the head and fills the pools before Initialize, which then makes nothing.
  void WarmUp();
  // Body segments made at the start for growth, and switched-off ones held for reuse.
  static constexpr size_t SPARE_BODY_SEGMENTS = 48;
  const SnakeObjectPool& BodyPool() const { return _bodyPool; }
  void MakeRoomForChildren(platform::Transform& t, size_t count) { _bodyPool.MakeRoomUnder(t, count); }

  // A segment object went away behind the view's back (its object was destroyed).
  void ForgetSegment(SnakeSegmentController* segment);

  static void Describe(platform::serial::Fields<SnakeView>& f);

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  SnakeSegmentController* MakeSegment(const platform::AssetRef<platform::Template>& t, SnakeSegmentController* reference);
  void Adopt(SnakeSegmentController& segment);
  SnakeObjectPool* PoolOf(const platform::Template* t);
  void MakePools();
  // Answers whether the head was made from its template.
  bool MakeHead();
  void Relink();
  void LayOutInitialSegments();
  void ApplyMaskPadding(float progress);
  void PlayLevelPulse();
  void StopLevelPulse(bool restore);
  void CaptureLabelDefaults();
  platform::Routine CountLevelRoutine();
  int ReadShownLevel() const;

  // Never holds a gone segment: a segment's object tells the view when it is destroyed.
  std::vector<SnakeSegmentController*> _segments;
  SnakeObjectPool _bodyPool;
  SnakeObjectPool _tailPool;
  platform::Ref<SnakeSegmentController> _headInstance;
  platform::Ref<SnakeHeadAnimationController> _headAnimationController;
  platform::Ref<platform::Camera> _cachedCamera;
  platform::tween::Sequence _levelScaleTween;
  platform::Vec3 _levelScaleOriginal{1};
  bool _hasLevelScaleOriginal = false;
  float _lastLevelProgress = 0;
  int _targetLevel = 1;
  bool _hasDisplayedLevel = false;
  bool _initialized = false;
  bool _warmed = false;
  bool _headMadeEarly = false;
  float _levelMaskTopPadding = 0;
  std::string _levelText;
  platform::RoutineHandle _countRoutine;
};

}  // namespace game
