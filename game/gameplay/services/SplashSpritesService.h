#pragma once
// Coloured splashes stamped on the ground where a snake ate or lost something: a random
// sprite of the set at a fixed height, with a random size and turn, that grows in, stays
// a moment and fades out with a particle burst of its colour. Splashes are children of
// the service, taken from its pool and returned to it.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class ParticleSystem;
class SpriteRenderer;
class Template;
}  // namespace platform

namespace game {

class SplashSpritesService;

class SplashSpriteElement : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> _spriteRenderer;
  float _appearDuration = 0.15f;
  float _staytime = 0.15f;
  float _disappearDuration = 0.35f;
  platform::Ref<platform::ParticleSystem> _particleSystemSplash;

  void Play(const std::string& sprite, const platform::Color& color, const platform::Vec3& position, float yawDegrees,
            float targetScale, SplashSpritesService* owner);
  bool IsPlaying() const { return _phase != Phase::Off; }
  float TargetScale() const { return _targetScale; }
  // Scale 0, stopped, switched off.
  void ResetState();

  static void Describe(platform::serial::Fields<SplashSpriteElement>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  enum class Phase { Off, Appear, Stay, Disappear };
  void EnsureRenderer();
  void SetAlpha(float alpha);

  Phase _phase = Phase::Off;
  float _elapsed = 0;
  float _targetScale = 1;
  platform::Color _color = platform::Color::White();
  SplashSpritesService* _owner = nullptr;
};

class SplashSpritesService : public platform::Component {
 public:
  platform::AssetRef<platform::Template> _splashTemplate;
  int _initialPoolSize = 8;
  std::vector<std::string> _availableSprites;
  float _fixedYPosition = 0.02f;
  float _minScaleMultiplier = 0.8f;
  float _maxScaleMultiplier = 1.2f;

  static SplashSpritesService* Instance();

  void ShowSplash(const platform::Vec3& worldPosition, const platform::Color& color) { ShowSplash(worldPosition, color, 1); }
  void ShowSplash(const platform::Vec3& worldPosition, const platform::Color& color, float baseScale);
  size_t PooledSplashes() const { return _pool.size(); }

  static void Describe(platform::serial::Fields<SplashSpritesService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  friend class SplashSpriteElement;
  SplashSpriteElement* MakeSplash();
  void ReturnToPool(SplashSpriteElement& splash);

  std::vector<platform::Ref<SplashSpriteElement>> _pool;
};

}  // namespace game
