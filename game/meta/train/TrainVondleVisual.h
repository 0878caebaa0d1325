#pragma once
// The character riding the train: an idle variation every few seconds, a cheer at a
// train level-up.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
}

namespace game {

class TrainVondleVisual : public platform::Component {
 public:
  static constexpr const char* RANDOM_PARAMETER = "random";
  static constexpr const char* CHANGE_PARAMETER = "change";
  static constexpr const char* HAPPY_PARAMETER = "happy";
  static constexpr float CHANGE_INTERVAL = 5;
  static constexpr int VARIATIONS = 4;  // "random" takes 0..3

  platform::Ref<platform::Animator> _animator;

  void Happy();
  void Change();

  static void Describe(platform::serial::Fields<TrainVondleVisual>& f);

 protected:
  void OnStart() override;

 private:
  platform::Routine ChangeEvery();
};

}  // namespace game
