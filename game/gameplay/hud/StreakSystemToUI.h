#pragma once
// The view of the collect streak: the combo's label and the streak's bar, title and speed.
// A combo that ends pays its last shown count as coins flown to the coin counter.
#include <string>

#include "game/gameplay/services/StreakSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class RectTransform;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class StreakSystemToUI : public platform::Component, public IStreakSystemListener {
 public:
  static constexpr float SPEED_BOOST_MULTIPLIER = 1.3f;

  platform::Ref<platform::SceneObject> _container;
  platform::Ref<platform::Transform> _cointsOrigin;
  platform::Ref<platform::ui::Text> _lblCombo;
  platform::Ref<platform::ui::Text> _lblStreak;
  platform::Ref<platform::ui::Slider> _streakTimeProgress;
  platform::Ref<platform::SceneObject> _streakTitle;

  int CurrentComboCount() const { return _currentComboCount; }
  bool StreakOngoing() const { return _streakOngoing; }

  void OnStreakActivated(int totalAnimals, float remainingSeconds, float normalizedTime) override;
  void OnStreakTimeUpdated(float remainingSeconds, float normalizedTime) override;
  void OnStreakTimeAdded(float addedSeconds, float remainingSeconds, float normalizedTime) override;
  void OnStreakWindowUpdated(int totalAnimals, int thresholdAnimals) override;
  void OnStreakEnded() override;
  void OnComboActivated(int totalAnimals, int minimumAnimals) override;
  void OnComboDeactivated() override;

  static void Describe(platform::serial::Fields<StreakSystemToUI>& f);

 protected:
  void OnStart() override;

 private:
  void SetContainer(bool shown);
  void SetProgress(float value);
  void Boost(float seconds);

  int _currentComboCount = 0;
  bool _streakOngoing = false;
  std::string _comboText;  // reused: the label's text is rebuilt without a new buffer
};

}  // namespace game
