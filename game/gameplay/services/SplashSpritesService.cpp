/*
 * Plays pooled ground splashes, each driven by its own small state machine. ShowSplash takes an
 * element from the pool or makes one, switches it on and calls Play, which records the service as
 * owner and enters the Appear phase. OnFrame then steps through Appear, Stay and Disappear, and at
 * the end the element hands itself back through ReturnToPool. An element is thus either in the
 * pool and switched off, or out of it and playing, and the pool grows to the largest number shown
 * at once.
 */
#include "game/gameplay/services/SplashSpritesService.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/media/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec3;

// [SECTION] SplashSpriteElement

void SplashSpriteElement::Describe(platform::serial::Fields<SplashSpriteElement>& f) {
  f("_spriteRenderer", &SplashSpriteElement::_spriteRenderer);
  f("_appearDuration", &SplashSpriteElement::_appearDuration);
  f("_staytime", &SplashSpriteElement::_staytime);
  f("_disappearDuration", &SplashSpriteElement::_disappearDuration);
  f("_particleSystemSplash", &SplashSpriteElement::_particleSystemSplash);
}

void SplashSpriteElement::OnCreated() {
  EnsureRenderer();
  if (platform::SpriteRenderer* r = _spriteRenderer.Get()) r->SetEnabled(true);
}

void SplashSpriteElement::EnsureRenderer() {
  // An authored renderer is kept; otherwise one is looked up among the children. Play calls this
  // again, so it does not depend on OnCreated having run first.
  if (!_spriteRenderer) _spriteRenderer.Reset(Owner().GetComponentInChildren<platform::SpriteRenderer>(true));
}

void SplashSpriteElement::SetAlpha(float alpha) {
  if (platform::SpriteRenderer* r = _spriteRenderer.Get()) r->color.a = alpha;
}

void SplashSpriteElement::Play(const std::string& sprite, const platform::Color& color, const Vec3& position, float yawDegrees,
                               float targetScale, SplashSpritesService* owner) {
  EnsureRenderer();
  _owner = owner;
  _color = color;
  _targetScale = targetScale;
  if (platform::ParticleSystem* burst = _particleSystemSplash.Get()) {
    burst->startColor = color;
    burst->Play();
  }
  GetTransform().SetPositionAndRotation(position, platform::math::Euler(0, yawDegrees, 0));
  // Scale and alpha both start at zero, so nothing of the new splash shows at full size before the
  // first OnFrame sets its values.
  GetTransform().SetLocalScale(Vec3(0));
  if (platform::SpriteRenderer* r = _spriteRenderer.Get()) {
    if (r->sprite != sprite) r->sprite = sprite;
    r->color = color;
    r->color.a = 0;
  }
  // A splash asked again while it plays starts over.
  _phase = Phase::Appear;
  _elapsed = 0;
}

void SplashSpriteElement::OnFrame() {
  if (_phase == Phase::Off) return;
  // Each frame shows the value for the time before it, so the first frame is at p = 0.
  const float elapsed = _elapsed;
  _elapsed += platform::Time::DeltaTime();
  switch (_phase) {
    case Phase::Appear: {
      // A duration of zero or less counts as finished at once, which also avoids dividing by zero.
      // With 0.15 s and frames of 0.05 s, p runs through about 0, 1/3, 2/3 and 1; at a target
      // scale of 1.2 the second frame shows 0.4.
      const float p = _appearDuration > 0 ? std::clamp(elapsed / _appearDuration, 0.0f, 1.0f) : 1;
      GetTransform().SetLocalScale(Vec3(p * _targetScale));
      SetAlpha(p * _color.a);
      if (p >= 1) {
        _phase = Phase::Stay;
        // Every phase counts from zero, so time past the end of one phase is dropped and not
        // carried into the next.
        _elapsed = 0;
      }
      break;
    }
    case Phase::Stay:
      if (elapsed >= _staytime) {
        _phase = Phase::Disappear;
        _elapsed = 0;
      }
      break;
    case Phase::Disappear: {
      const float p = _disappearDuration > 0 ? std::clamp(elapsed / _disappearDuration, 0.0f, 1.0f) : 1;
      // Only the alpha falls here; the scale stays at its target until the fade is complete. The
      // fade starts from the alpha of the requested colour, so a half-transparent splash fades
      // from 0.5.
      SetAlpha((1 - p) * _color.a);
      if (p >= 1) {
        GetTransform().SetLocalScale(Vec3(0));
        SetAlpha(0);
        if (platform::SpriteRenderer* r = _spriteRenderer.Get()) r->sprite.clear();
        // The owner is taken out before the hand-back, because ReturnToPool resets this element.
        // Without an owner the element just switches itself off and joins no pool.
        SplashSpritesService* owner = std::exchange(_owner, nullptr);
        if (owner) owner->ReturnToPool(*this);
        else ResetState();
      }
      break;
    }
    case Phase::Off: break;
  }
}

void SplashSpriteElement::ResetState() {
  _phase = Phase::Off;
  _owner = nullptr;
  GetTransform().SetLocalScale(Vec3(0));
  Owner().SetActive(false);
}

// [SECTION] SplashSpritesService

void SplashSpritesService::Describe(platform::serial::Fields<SplashSpritesService>& f) {
  f("_splashTemplate", &SplashSpritesService::_splashTemplate);
  f("_initialPoolSize", &SplashSpritesService::_initialPoolSize, platform::serial::Range(0, 256));
  f("_availableSprites", &SplashSpritesService::_availableSprites);
  f("_fixedYPosition", &SplashSpritesService::_fixedYPosition);
  f("_minScaleMultiplier", &SplashSpritesService::_minScaleMultiplier);
  f("_maxScaleMultiplier", &SplashSpritesService::_maxScaleMultiplier);
}

SplashSpritesService* SplashSpritesService::Instance() { return platform::Instance<SplashSpritesService>::Get(); }

void SplashSpritesService::OnCreated() {
  if (!platform::Instance<SplashSpritesService>::Claim(*this)) return;
  // Swapped bounds are put in order, so the random range in ShowSplash runs from low to high.
  if (_minScaleMultiplier > _maxScaleMultiplier) std::swap(_minScaleMultiplier, _maxScaleMultiplier);
  _pool.reserve(static_cast<size_t>(std::max(_initialPoolSize, 0)) + 16);
  if (!_splashTemplate) return;
  // Filling the pool up front spares the first splashes the cost of instantiating. A negative size
  // makes no pass through the loop.
  for (int i = 0; i < _initialPoolSize; ++i)
    if (SplashSpriteElement* splash = MakeSplash()) ReturnToPool(*splash);
}

void SplashSpritesService::OnDestroyed() { platform::Instance<SplashSpritesService>::Release(*this); }

// Needs a set _splashTemplate, which both callers check first. The new object becomes a child of
// the service and comes back switched off; if it lacks the element component it is destroyed again
// and null is returned.
SplashSpriteElement* SplashSpritesService::MakeSplash() {
  platform::SceneObject* o = platform::Instantiate(*_splashTemplate, &GetTransform());
  SplashSpriteElement* splash = o ? o->GetComponent<SplashSpriteElement>() : nullptr;
  if (!splash) {
    platform::Log::Error("SplashSpritesService: template '" + _splashTemplate.path + "' has no SplashSpriteElement");
    if (o) Owner().GetEngine().Destroy(*o);
    return nullptr;
  }
  splash->ResetState();
  return splash;
}

void SplashSpritesService::ReturnToPool(SplashSpriteElement& splash) {
  splash.ResetState();
  if (splash.GetTransform().Parent() != &GetTransform()) splash.GetTransform().SetParent(&GetTransform(), false);
  _pool.emplace_back(&splash);
}

void SplashSpritesService::ShowSplash(const Vec3& worldPosition, const platform::Color& color, float baseScale) {
  if (!_splashTemplate) {
    platform::Log::Warning("SplashSpritesService needs a splash template to show splashes");
    return;
  }
  if (_availableSprites.empty()) {
    platform::Log::Warning("SplashSpritesService needs at least one sprite to show splashes");
    return;
  }
  SplashSpriteElement* splash = nullptr;
  // Takes the most recently returned splash first. References that no longer resolve to an element
  // are dropped on the way, and an empty pool leads to a new splash.
  while (!splash && !_pool.empty()) {
    splash = _pool.back().Get();
    _pool.pop_back();
  }
  if (!splash) splash = MakeSplash();
  if (!splash) return;
  // ResetState switched the object off, so it must be on again before Play starts the burst and
  // the animation.
  splash->Owner().SetActive(true);
  platform::RandomStream& random = platform::Random::Effects();
  const std::string& sprite = random.Element<std::string>(_availableSprites);
  // A negative base scale counts as 0. With a base of 2 and multipliers from 0.8 to 1.2, the
  // splash ends up between 1.6 and 2.4.
  const float scale = std::max(baseScale, 0.0f) * random.Range(_minScaleMultiplier, _maxScaleMultiplier);
  const float yaw = random.Range(0.0f, 360.0f);
  splash->Play(sprite, color, Vec3(worldPosition.x, _fixedYPosition, worldPosition.z), yaw, scale, this);
}

}  // namespace game
