#pragma once
// The level countdown. Its paused flag is also the game's "play is suspended" signal:
// collecting, snake collisions, the magnet and the compass respect it.
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Text;
}

namespace platform {
class SceneObject;
}

namespace game {

class ITimeCounterListener {
 public:
  virtual ~ITimeCounterListener() = default;
  virtual void OnTimeUpdated(float timeLeft) = 0;
  virtual void OnEnterLastSeconds(float threshold, float timeLeft) = 0;
  virtual void OnExitLastSeconds(float threshold, float timeLeft) = 0;
  virtual void OnTimeUp() = 0;
  virtual void Freeze() = 0;
  virtual void Unfreeze() = 0;
  virtual void Hide() = 0;
};

class TimeCounter : public platform::Component {
 public:
  static constexpr int MIN_LEVEL_FOR_TIMER = 0;

  static TimeCounter* Instance();

  float LastSecondsThreshold = 10;
  float CurrentTime = 0;

  bool IsActive() const;
  bool IsPaused() const { return _paused; }
  bool IsFrozen() const { return _freezeTime > 0; }
  // The freeze time left, not the countdown's.
  float TimeLeft() const { return _freezeTime; }
  bool HasTriggeredLastSeconds() const { return hasTriggeredLastSeconds; }

  void Initialize(float startTime);
  void Tick(float deltaTime);
  void Pause() { _paused = true; }
  void Resume() { _paused = false; }
  void Freeze(float seconds);
  void AddTime(float amount);

  static void Describe(platform::serial::Fields<TimeCounter>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void CheckThreshold(float oldTime, float newTime);

  ITimeCounterListener* listener = nullptr;  // on the same object, so it lives as long
  bool hasTriggeredLastSeconds = false;
  float _freezeTime = 0;
  bool _paused = false;
};

// The countdown's view: "mm:ss", red in the last seconds, the hurry-up title, the faster
// music, and the time-up loss. The text and colour are kept also without a label.
class TimeToLabelGameplay : public platform::Component, public ITimeCounterListener {
 public:
  platform::Color _normalColor{1, 1, 1, 1};
  platform::Color _redColor{1, 0, 0, 1};
  platform::Ref<platform::ui::Text> _counter;
  platform::Ref<platform::SceneObject> _allTimerWidget;
  platform::Ref<platform::SceneObject> _hurryUpTitle;

  const std::string& CounterText() const { return _counterText; }
  const platform::Color& CounterColor() const { return _counterColor; }

  void OnTimeUpdated(float timeLeft) override;
  void OnEnterLastSeconds(float threshold, float timeLeft) override;
  void OnExitLastSeconds(float threshold, float timeLeft) override;
  void OnTimeUp() override;
  void Freeze() override {}
  void Unfreeze() override {}
  void Hide() override;

  static void Describe(platform::serial::Fields<TimeToLabelGameplay>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void ShowColor(const platform::Color& color);

  std::string _counterText;
  platform::Color _counterColor{1, 1, 1, 1};
};

}  // namespace game
