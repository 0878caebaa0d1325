#pragma once
// The game's door to the framework. The framework's project-wide container does not exist
// in this build yet, so the bridge reports "not ready" and "not logged in", and every part
// that reports to the framework skips its report.
#include "platform/engine/Component.h"

namespace game {

class CoreService : public platform::Component {
 public:
  static constexpr const char* CORE_SCENE_NAME = "Snake - Core";

  // The one among the loaded objects, else one on a new object "CoreService" (not kept
  // across scene loads).
  static CoreService& Instance();

  bool Ready() const { return false; }
  bool LoggedIn() const { return false; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
