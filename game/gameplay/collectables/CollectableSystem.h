#pragma once
// The collectables: the eating contract's implementation (appear, collection, flight into
// the mouth, the icon to the HUD, push-aside), the movement behaviour base, the kinds of a
// theme, and the one registry that ticks the behaviours each frame.
#include <string>
#include <vector>

#include "game/core/ICollectable.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Collider;
class ParticleSystem;
class SceneObject;
class Template;
}  // namespace platform

namespace game {

class CollectableController;
class CollectableSystem;

class CollectibleBehaviour : public platform::Component {
 public:
  void Activate(CollectableController* controller);
  void Tick(float deltaTime) {
    if (_isActive) OnTick(deltaTime);
  }
  void Collected();
  void Deactivate();
  bool IsActive() const { return _isActive; }
  CollectableController* Controller() const { return _controller.Get(); }

  virtual void OnActivated() {}
  virtual void OnTick(float) {}
  virtual void OnCollected() {}
  virtual void OnDeactivated() {}

 private:
  bool _isActive = false;
  platform::Ref<CollectableController> _controller;
};

struct CollectableModel {
  int Id = 0;
  std::string Name;
  std::string Description;
  std::string _sprite;
  std::string _objectTemplate;
  int Size = 1;
  int MinimumMilestone = 0;
  int LevelsGranted = 1;
  std::string FleeSoundEffect;
  std::string _objectiveBackground;
  static void Describe(platform::serial::Fields<CollectableModel>& f);
};

class CollectableDatabase {
 public:
  std::vector<CollectableModel> _collectables;
  const std::vector<CollectableModel>& Collectables() const { return _collectables; }
  static void Describe(platform::serial::Fields<CollectableDatabase>& f);
};

class CollectableController : public platform::Component, public ICollectable {
 public:
  int _collectableId = 0;
  int _size = 1;
  int _minimumMilestone = 0;
  int _levelsGranted = 1;
  platform::Ref<platform::Transform> _viewContainer;
  platform::Ref<platform::ParticleSystem> _collectParticles;
  platform::Color _splashColor{1, 1, 1, 1};
  float _splashSize = 0.25f;
  // Ticks and shows its visual only while a renderer of it is on screen.
  bool _useVisibilityCulling = false;
  platform::Ref<platform::SceneObject> _visibilityVisual;

  int CollectableId() const override { return _collectableId; }
  int Size() const override { return _size; }
  int MinimumMilestone() const override { return _minimumMilestone; }
  int LevelsGranted() const override { return _levelsGranted; }
  bool Collect(platform::Transform& target, const platform::Vec3& offset, PointAllocator* pointAllocator) override;

  bool TryDeflectFromSnake(const platform::Vec3& snakePosition, const platform::Vec3& snakeDirection, float lateralOffset,
                           float forwardOffset, float duration, platform::tween::Ease ease);
  void StartAnimation() {}
  void StopAnimation() { _tween.Kill(); _scaleTween.Kill(); }
  void StopDeflection() { _deflectionTween.Kill(); }
  bool IsCollected() const { return _isCollected; }
  // The engine's visibility report, for callers that track visibility themselves.
  void NotifyVisibilityChanged(bool isVisible);
  void OnBecameVisible() override { NotifyVisibilityChanged(true); }
  void OnBecameInvisible() override { NotifyVisibilityChanged(false); }
  bool IsRegistered() const { return _isRegistered; }
  bool ShouldTick() const { return _canTick && IsActiveAndEnabled(); }
  void TickBehaviour(float deltaTime);
  CollectibleBehaviour* Behaviour() const { return _behaviour.Get(); }

  static void Describe(platform::serial::Fields<CollectableController>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class CollectableSystem;
  bool TryAnimateToSnakeMouth(platform::Transform& target);
  void CompleteCollection();
  void UndoParenting();
  void PlayAppear();
  void StopOtherParticles();
  // In the registry exactly when it has a behaviour, can tick and is active and enabled.
  void UpdateRegistration();
  platform::SceneObject* VisibilityVisual() const;
  void ShowVisibilityVisual(bool visible);
  platform::Transform& View() const { return _viewContainer ? *_viewContainer : GetTransform(); }

  platform::Ref<platform::Collider> _collider;
  platform::tween::Tween _tween;
  platform::tween::Tween _scaleTween;
  platform::tween::Tween _deflectionTween;
  platform::Ref<CollectibleBehaviour> _behaviour;
  bool _isCollected = false;
  bool _creditsLevel = false;
  platform::Ref<platform::Transform> _originalParent;
  platform::Vec3 _originalLocalPosition{0};
  platform::Quat _originalLocalRotation;
  bool _parentOverridden = false;
  bool _canTick = true;
  platform::Ref<CollectableSystem> _collectableSystem;
  bool _isRegistered = false;
  size_t _registryIndex = 0;
};

// Sits on an object with a renderer and reports that renderer's visibility to its
// collectable, so the renderer can live outside the visual that culling hides.
class CollectableVisibilityProxy : public platform::Component {
 public:
  platform::Ref<CollectableController> _collectable;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  static void Describe(platform::serial::Fields<CollectableVisibilityProxy>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
};

class CollectableSystem : public platform::Component {
 public:
  static CollectableSystem* Instance();
  void Register(CollectableController* controller);
  void Unregister(CollectableController* controller);
  const CollectableModel* GetById(int id) const;
  size_t Count() const { return _controllers.size() - _vacant; }

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // Registration order is tick order; a leaving controller leaves a hole (found through
  // its index, so eating stays O(1)) that the next tick closes in one stable pass.
  std::vector<platform::Ref<CollectableController>> _controllers;
  size_t _vacant = 0;
};


}  // namespace game
