/*
 * Takes a collectable from popping up, through ticked movement and pushes aside, to being eaten
 * and switched off. Controllers that have a behaviour put themselves on the registry's list, and
 * the registry's frame step ticks their behaviours from there; with culling on, renderer reports
 * decide who is on it. A collection stops movement and tweens, then flies the object into the
 * eater's mouth or finishes at once; both ways end in CompleteCollection, which reports to the
 * level run and deactivates the object. Enabling may register a controller before its start
 * activates the behaviour, so the frame step checks for an active one.
 */
#include "game/gameplay/collectables/CollectableSystem.h"

#include "game/gameplay/collectables/CollectableBehaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/AudioClipConstants.h"
#include "game/core/IExpressRailway.h"
#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/ScreenIndicatorService.h"
#include "game/gameplay/services/StreakSystem.h"
#include "game/gameplay/services/SplashSpritesService.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/core/Random.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Vec3;
namespace tween = platform::tween;
namespace math = platform::math;

namespace {
constexpr float kHidden = 0.01f;
// The smallest normal float, about 1.2e-38, so tests against it catch zero and next to nothing
// else; it is no tolerance for small distances.
constexpr float kEpsilon = std::numeric_limits<float>::min();
// A level without a countdown counts as running, so things can still be collected there.
bool CountdownPaused() {
  const TimeCounter* countdown = TimeCounter::Instance();
  return countdown && countdown->IsPaused();
}
}  // namespace

// ---- behaviour ----

void CollectibleBehaviour::Activate(CollectableController* controller) {
  // A second activation is a restart: OnDeactivated runs first, while the previous controller is
  // still set.
  if (_isActive) Deactivate();
  // Set before the hook, so OnActivated can already reach its controller.
  _controller.Reset(controller);
  _isActive = true;
  OnActivated();
}

void CollectibleBehaviour::Collected() {
  if (!_isActive) return;
  // The hook runs while the behaviour still counts as active; OnDeactivated follows, so a
  // collection goes through both hooks in this order.
  OnCollected();
  if (_isActive) Deactivate();
}

void CollectibleBehaviour::Deactivate() {
  if (!_isActive) return;
  // Cleared before the hook, so a Deactivate called from inside OnDeactivated returns at once
  // instead of recursing.
  _isActive = false;
  OnDeactivated();
}

// ---- records ----

void CollectableModel::Describe(platform::serial::Fields<CollectableModel>& f) {
  f("Id", &CollectableModel::Id);
  f("Name", &CollectableModel::Name);
  f("Description", &CollectableModel::Description);
  f("_sprite", &CollectableModel::_sprite);
  f("_objectTemplate", &CollectableModel::_objectTemplate);
  f("Size", &CollectableModel::Size);
  f("MinimumMilestone", &CollectableModel::MinimumMilestone);
  f("LevelsGranted", &CollectableModel::LevelsGranted);
  f("FleeSoundEffect", &CollectableModel::FleeSoundEffect);
  f("_objectiveBackground", &CollectableModel::_objectiveBackground);
}

void CollectableDatabase::Describe(platform::serial::Fields<CollectableDatabase>& f) {
  f("_collectables", &CollectableDatabase::_collectables);
}

// ---- controller ----

void CollectableController::Describe(platform::serial::Fields<CollectableController>& f) {
  // The strings are the field names content uses. A value outside a Range is refused and the field
  // keeps what it had: "_levelsGranted" set to -1 leaves the default 1.
  f("_collectableId", &CollectableController::_collectableId);
  f("_size", &CollectableController::_size);
  f("_minimumMilestone", &CollectableController::_minimumMilestone);
  // Each granted level is played out: a huge count would make the run endless.
  f("_levelsGranted", &CollectableController::_levelsGranted, platform::serial::Range(0, 100));
  f("_viewContainer", &CollectableController::_viewContainer);
  f("_collectParticles", &CollectableController::_collectParticles);
  f("_splashColor", &CollectableController::_splashColor);
  f("_splashSize", &CollectableController::_splashSize);
  f("_useVisibilityCulling", &CollectableController::_useVisibilityCulling);
  f("_visibilityVisual", &CollectableController::_visibilityVisual);
}

void CollectableController::OnCreated() {
  View().SetLocalScale(Vec3(kHidden));
  // Looked up by the base type, so whichever behaviour the object carries is found; food leaves
  // this null, and every later use checks for that.
  _behaviour.Reset(GetComponent<CollectibleBehaviour>());
  if (!_visibilityVisual && _viewContainer) _visibilityVisual.Reset(&_viewContainer->Owner());
  _collectableSystem.Reset(CollectableSystem::Instance());
}

void CollectableController::OnEnabled() {
  // Without culling it may tick at once; with culling it stays off the list until something
  // reports it visible.
  _canTick = !_useVisibilityCulling;
  // With culling it waits for its renderer's report; the visual must show for that.
  if (_useVisibilityCulling) {
    ShowVisibilityVisual(true);
    // A renderer of its own that is still seen will not report again.
    if (const platform::Renderer* r = GetComponent<platform::Renderer>(); r && r->IsVisible()) _canTick = true;
  }
  UpdateRegistration();
  // Switched off, it was hidden; switched back on (a pooled leftover reused), it appears again.
  if (HasStarted()) PlayAppear();
}

void CollectableController::PlayAppear() {
  // Collecting, hiding and appearing all drive the view's scale through this one handle; the old
  // tween must end first or two would write the scale in the same frame.
  _scaleTween.Kill();
  _scaleTween = tween::Scale(View(), Vec3(1), 0.5f).SetDelay(0.1f).SetEase(tween::Ease::OutBack).SetLink(Owner());
}

platform::SceneObject* CollectableController::VisibilityVisual() const {
  platform::SceneObject* visual = _visibilityVisual.Get();
  // Hiding its own object would switch the controller off for good.
  return visual == &Owner() ? nullptr : visual;
}

void CollectableController::ShowVisibilityVisual(bool visible) {
  if (platform::SceneObject* visual = VisibilityVisual(); visual && visual->ActiveSelf() != visible) visual->SetActive(visible);
}

void CollectableController::UpdateRegistration() {
  // Food has no behaviour: the registry ticks only what moves.
  const bool ticks = _canTick && _behaviour && IsActiveAndEnabled();
  CollectableSystem* registry = _collectableSystem.Get();
  if (!registry) {
    // With the registry gone there is nothing to leave, so one is found or created only for a
    // controller that wants to be ticked.
    if (!ticks) return;
    registry = CollectableSystem::Instance();
    _collectableSystem.Reset(registry);
  }
  if (ticks) registry->Register(this);
  else registry->Unregister(this);
}

void CollectableController::NotifyVisibilityChanged(bool isVisible) {
  // Without culling the result is true whatever was reported, so a stray report cannot stop the
  // animal.
  _canTick = !_useVisibilityCulling || isVisible;
  if (_useVisibilityCulling) ShowVisibilityVisual(isVisible);
  UpdateRegistration();
}

void CollectableController::OnStart() {
  _collider.Reset(GetComponent<platform::Collider>());
  PlayAppear();
  // OnEnabled may have registered the controller already; the registry passes over its behaviour
  // until this call makes it active.
  if (CollectibleBehaviour* b = _behaviour.Get()) b->Activate(this);
}

void CollectableController::OnDisabled() {
  if (CollectableSystem* registry = _collectableSystem.Get()) registry->Unregister(this);
  if (CollectibleBehaviour* b = _behaviour.Get(); b && b->IsActive()) b->Deactivate();
  // The tweens go before the parent is restored, so none of them writes to the transform after
  // UndoParenting has put it back.
  _tween.Kill();
  _scaleTween.Kill();
  _deflectionTween.Kill();
  UndoParenting();
  // Together with the collider and the hidden scale, this takes back what a collection changed;
  // with the flag left set, Collect would refuse the object after its next enabling.
  _isCollected = false;
  View().SetLocalScale(Vec3(kHidden));
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(true);
  _canTick = true;
  if (_useVisibilityCulling) ShowVisibilityVisual(true);
}

void CollectableController::OnDestroyed() {
  if (CollectableSystem* registry = _collectableSystem.Get()) registry->Unregister(this);
  _deflectionTween.Kill();
}

void CollectableController::StopOtherParticles() {
  // One list for every collection: the frame loop is single-threaded.
  static std::vector<platform::ParticleSystem*> systems;
  systems.clear();
  Owner().GetComponentsInChildren<platform::ParticleSystem>(systems, true);
  // Only emission stops, so particles already in the air live out their time. The collection's own
  // system is skipped because Collect plays it right after this.
  for (platform::ParticleSystem* p : systems)
    if (p != _collectParticles.Get()) p->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
  systems.clear();
}

void CollectableController::TickBehaviour(float deltaTime) {
  CollectibleBehaviour* b = _behaviour.Get();
  if (_canTick && b && b->IsActive()) b->OnTick(deltaTime);
}

bool CollectableController::Collect(platform::Transform& target, const Vec3&, PointAllocator*) {
  if (CountdownPaused() || _isCollected) return false;
  // Set before anything else happens: the flight to the mouth lasts 0.35 seconds, and a second
  // call in that time must not count the same object twice.
  _isCollected = true;
  if (ScreenIndicatorService* indicators = ScreenIndicatorService::Instance())
    indicators->OnCollected(GetTransform().Position());
  _tween.Kill();
  _scaleTween.Kill();
  // A push still under way would pull against the move into the mouth, as both set the position.
  _deflectionTween.Kill();
  if (CollectibleBehaviour* b = _behaviour.Get()) b->Collected();
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(false);
  StopOtherParticles();
  if (platform::ParticleSystem* p = _collectParticles.Get()) p->Play();
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sound = audio->SoundService()) {
      const int id = _collectableId;
      sound->PlaySound(id == VondleGameConstants::ELEMENT_EXPRESSRAILWAY ? AudioClipConstants::COLLECT_EXPRESSRAILWAY
                       : id == VondleGameConstants::ELEMENT_COIN          ? AudioClipConstants::COLLECT_COIN
                                                                          : AudioClipConstants::PICK_UP);
    }
  // Only the level's player feeds the objectives; a rival eating the same kind does not.
  ILevelRun* run = ILevelRun::Current();
  const IPlayerController* eater = target.Owner().GetComponentInParent<IPlayerController>();
  // Kept in a field because CompleteCollection needs it when the flight is over. An eater without
  // a player controller is credited, and so is any eater while the run has no player; a different
  // controller is not. The streak below is stricter and needs the player itself; it counts the
  // minimum milestone plus one, so 0 counts as 1 and 3 as 4.
  _creditsLevel = run && (!eater || !run->Player() || eater == run->Player());
  if (_creditsLevel) run->StartElementCollecting(_collectableId);
  // The collect streak counts what the player's own snake has really started eating.
  if (_creditsLevel && eater && run && eater == run->Player())
    if (StreakSystem* streak = StreakSystem::Instance()) streak->RegisterAnimalsEaten(_minimumMilestone + 1);
  // Without a mouth to fly to, the collection completes inside this call, and the object is
  // already inactive when true is returned.
  if (!TryAnimateToSnakeMouth(target)) CompleteCollection();
  return true;
}

bool CollectableController::TryAnimateToSnakeMouth(platform::Transform& target) {
  ICollectableMouth* eater = target.Owner().GetComponentInParent<ICollectableMouth>();
  platform::Transform* mouth = eater ? eater->CollectableMouthTarget() : nullptr;
  if (!mouth) return false;
  platform::Transform& self = GetTransform();
  // Parent and local pose are saved before SetParent changes them; UndoParenting needs all three
  // to put the object back under its own parent.
  _originalParent.Reset(self.Parent());
  _originalLocalPosition = self.LocalPosition();
  _originalLocalRotation = self.LocalRotation();
  _parentOverridden = true;
  if (SplashSpritesService* splashes = SplashSpritesService::Instance())
    splashes->ShowSplash(self.Position(), _splashColor, _splashSize);
  // The world pose is kept, so the object does not jump; the local move to zero then follows the
  // mouth even while the snake moves on.
  self.SetParent(mouth, true);
  _scaleTween = tween::Scale(View(), Vec3(kHidden), 0.35f).SetEase(tween::Ease::InQuad).SetLink(Owner());
  // Both run for the same time; the move's end completes the collection.
  _tween = tween::LocalMove(self, Vec3(0), 0.35f).SetEase(tween::Ease::InOutQuad).SetLink(Owner()).OnComplete([this] {
    CompleteCollection();
  });
  return true;
}

void CollectableController::UndoParenting() {
  // Both CompleteCollection and the OnDisabled it leads to come here; the flag makes the second
  // call do nothing, as it does for objects that never flew to a mouth.
  if (!_parentOverridden) return;
  _parentOverridden = false;
  platform::Transform& self = GetTransform();
  self.SetParent(_originalParent.Get(), false);
  self.SetLocalPositionAndRotation(_originalLocalPosition, _originalLocalRotation);
  _originalParent.Reset();
}

void CollectableController::CompleteCollection() {
  _tween.Kill();
  _scaleTween.Kill();
  UndoParenting();
  if (platform::ParticleSystem* p = _collectParticles.Get()) p->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
  const int id = _collectableId;
  // Looked up again rather than carried over from Collect, since the run may have ended during the
  // flight. Clearing the credit next keeps it from reaching a later collection.
  ILevelRun* run = _creditsLevel ? ILevelRun::Current() : nullptr;
  _creditsLevel = false;
  if (run)
    if (platform::Transform* target = run->IsTargetElement(id)) {
      // Stays empty when neither the railway nor the theme's database has an entry to take it
      // from.
      std::string sprite;
      if (id == VondleGameConstants::ELEMENT_EXPRESSRAILWAY) {
        if (const IExpressRailway* railway = IExpressRailway::Current()) sprite = railway->GetCurrentElement().Icon;
      } else if (CollectableSystem* registry = CollectableSystem::Instance()) {
        if (const CollectableModel* model = registry->GetById(id)) sprite = model->_sprite;
      }
      UIElementMover* mover = UIElementMover::Instance();
      // The image arrives after this object has been switched off, so the callback captures the id
      // alone and asks for the current run then. Without a mover the arrival is reported right
      // away.
      if (mover) mover->SpawnImage(sprite, target, [id] {
        if (ILevelRun* level = ILevelRun::Current()) level->ElementArrived(id);
      });
      else run->ElementArrived(id);
    }
  // Comes last because it runs OnDisabled, which resets the collected flag, the collider and the
  // scale.
  Owner().SetActive(false);
}

// Pushes the object sideways, away from the side the snake is on, and forward along the snake's
// heading, all at its own height. With the snake at x = 0 heading +z, the object at x = 1 and a
// lateral offset of 2, side is +x, the object lies to the right, and it ends at x = 3. False means
// nothing moved.
bool CollectableController::TryDeflectFromSnake(const Vec3& snakePosition, const Vec3& snakeDirection, float lateralOffset,
                                                float forwardOffset, float duration, tween::Ease ease) {
  if (!IsActiveAndEnabled()) return false;
  platform::Transform& self = GetTransform();
  auto flat = [](Vec3 v) { v.y = 0; return v; };
  // A heading that is zero or vertical has no direction on the ground; the object's own forward
  // and then the world's stand in, so normalize never divides by zero.
  Vec3 heading = flat(snakeDirection);
  if (glm::dot(heading, heading) <= kEpsilon) heading = flat(self.Forward());
  if (glm::dot(heading, heading) <= kEpsilon) heading = math::FORWARD;
  heading = glm::normalize(heading);
  lateralOffset = std::max(lateralOffset, 0.0f);
  forwardOffset = std::max(forwardOffset, 0.0f);
  // Negative offsets became zero above, so they end here too, before a push still in progress is
  // touched.
  if (lateralOffset <= kEpsilon && forwardOffset <= kEpsilon) return false;
  Vec3 side = glm::cross(math::UP, heading);
  side = glm::dot(side, side) > kEpsilon ? glm::normalize(side) : math::RIGHT;
  const Vec3 position = self.Position();
  const Vec3 offset = flat(position - snakePosition);
  bool right;
  // An object exactly in line with the heading gives 0 and goes right. Only when both share the
  // same spot on the ground is there no side to tell, and chance decides.
  if (glm::dot(offset, offset) > 0) right = glm::dot(offset, side) >= 0;
  else right = !(platform::Random::Gameplay().Value() < 0.5f);
  Vec3 destination = position + (right ? side : -side) * lateralOffset + heading * forwardOffset;
  destination.y = position.y;
  // A new push starts from wherever the old one had brought the object, not from the old
  // destination.
  _deflectionTween.Kill();
  // Its way home after a flight leads to where it was pushed.
  if (auto* generic = dynamic_cast<CollectableGenericBehaviour*>(_behaviour.Get())) generic->OverrideInitialPosition(destination);
  if (duration <= kEpsilon) {
    self.SetPosition(destination);
  } else {
    _deflectionTween = tween::Move(self, destination, duration).SetEase(ease).SetLink(Owner());
  }
  return true;
}

// ---- registry ----

CollectableSystem* CollectableSystem::Instance() {
  // The claimed instance comes first, then a search for one that exists but has not claimed its
  // place, and last a new object, so the result is never null.
  if (CollectableSystem* s = platform::Instance<CollectableSystem>::Get()) return s;
  platform::Engine& engine = platform::Engine::Get();
  if (CollectableSystem* found = engine.FindObjectOfType<CollectableSystem>()) return found;
  return &engine.CreateObject("CollectableSystem").AddComponent<CollectableSystem>();
}

void CollectableSystem::OnCreated() {
  if (!platform::Instance<CollectableSystem>::Claim(*this, true)) return;
  _controllers.reserve(256);
}

void CollectableSystem::OnDestroyed() { platform::Instance<CollectableSystem>::Release(*this); }

void CollectableSystem::Register(CollectableController* controller) {
  // The flag keeps a controller from being listed, and so ticked, twice; the index stored below
  // lets Unregister find the slot without a search.
  if (!controller || controller->_isRegistered) return;
  controller->_isRegistered = true;
  controller->_registryIndex = _controllers.size();
  _controllers.emplace_back(controller);
}

void CollectableSystem::Unregister(CollectableController* controller) {
  if (!controller || !controller->_isRegistered) return;
  controller->_isRegistered = false;
  const size_t i = controller->_registryIndex;
  if (i < _controllers.size() && _controllers[i].Get() == controller) {
    // The slot is emptied, not erased: a behaviour may switch a controller off in the middle of
    // OnFrame's walk, and erasing would shift the entries and stale their stored indices.
    _controllers[i] = nullptr;
    ++_vacant;
  }
}

void CollectableSystem::OnFrame() {
  // Destroyed controllers and holes left by leaving ones go first, keeping the order.
  size_t kept = 0;
  for (size_t i = 0; i < _controllers.size(); ++i) {
    CollectableController* c = _controllers[i].Get();
    // A slot counts only while its controller is registered and points back at it. With A, a hole
    // and C in slots 0 to 2, C moves to slot 1 with its index updated, and the list shrinks to
    // two.
    if (!c || !c->_isRegistered || c->_registryIndex != i) continue;
    c->_registryIndex = kept;
    if (kept != i) _controllers[kept] = _controllers[i];
    ++kept;
  }
  _controllers.resize(kept);
  _vacant = 0;
  // Last registered first; a controller that leaves during the walk leaves a hole.
  const float dt = platform::Time::DeltaTime();
  // Walking backwards also means a controller registered during the walk lands behind the current
  // position and gets its first tick in the next frame.
  for (size_t i = _controllers.size(); i-- > 0;) {
    CollectableController* c = _controllers[i].Get();
    if (!c || !c->ShouldTick()) continue;
    CollectibleBehaviour* b = c->_behaviour.Get();
    if (b && b->IsActive()) b->OnTick(dt);
  }
}

// ---- visibility proxy ----

void CollectableVisibilityProxy::Describe(platform::serial::Fields<CollectableVisibilityProxy>& f) {
  f("_collectable", &CollectableVisibilityProxy::_collectable);
}

void CollectableVisibilityProxy::OnCreated() {
  // A controller set in content wins; otherwise the nearest one up the hierarchy is used.
  if (!_collectable) _collectable.Reset(GetComponentInParent<CollectableController>(true));
}

void CollectableVisibilityProxy::OnEnabled() {
  // A renderer switched off and on within a frame reports no change; say it is seen.
  const platform::Renderer* renderer = GetComponent<platform::Renderer>();
  if (CollectableController* c = _collectable.Get(); c && renderer && renderer->IsVisible()) c->NotifyVisibilityChanged(true);
}

void CollectableVisibilityProxy::OnBecameVisible() {
  if (CollectableController* c = _collectable.Get()) c->NotifyVisibilityChanged(true);
}

void CollectableVisibilityProxy::OnBecameInvisible() {
  // The controller hides its visual in reply, so this renderer must not sit inside that visual:
  // hidden along with it, it could not report coming back into view.
  if (CollectableController* c = _collectable.Get()) c->NotifyVisibilityChanged(false);
}

const CollectableModel* CollectableSystem::GetById(int id) const {
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  if (!theme || theme->collectableDatabase.empty()) return nullptr;
  auto db = platform::Resources::Load<CollectableDatabase>(theme->collectableDatabase);
  if (!db) return nullptr;
  // The first entry with the id wins. The pointer leads into the database itself, so the caller
  // owns nothing; CompleteCollection copies the sprite name at once.
  for (const CollectableModel& m : db->Collectables())
    if (m.Id == id) return &m;
  return nullptr;
}

}  // namespace game
