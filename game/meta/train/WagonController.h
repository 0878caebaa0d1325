#pragma once
// A wagon of the train: its visual, which grows in with a springy scale when it appears.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class WagonController : public platform::Component {
 public:
  platform::Ref<platform::Transform> _visual;
  bool _disableInitialAnimation = false;

  platform::Transform* Visual() const { return _visual.Get(); }

  static void Describe(platform::serial::Fields<WagonController>& f);

 protected:
  void OnCreated() override;
};

}  // namespace game
