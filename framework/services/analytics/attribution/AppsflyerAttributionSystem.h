#pragma once
// Scene component that, for a new player, asks the game server every 30 s of game time
// to resolve the install campaign from the attribution service's device id, while the
// server's time budget "try_to_attribute" (seconds, read once when the loop starts) lasts
// and the profile has no campaign yet.
#include <memory>

#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace framework {

class UserModel;
class IGameDynamicModel;
class CallFactory;
class AppsFlyerAnalyticsProvider;

class AppsflyerAttributionSystem : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* TRY_TO_ATTRIBUTE_GAME_VARIABLE = "try_to_attribute";
  static constexpr float WAIT_SECONDS = 30.0f;

  static void Describe(platform::serial::Fields<AppsflyerAttributionSystem>& f);
  void Inject(platform::di::Container& container) override;

  // Stops a running loop and starts a new one.
  void Initialize();
  void Dispose() { Stop(); }
  void Stop();
  bool Running() const { return _running; }

  void OnDestroyed() override { Stop(); }

 private:
  platform::Routine Attribute();

  std::shared_ptr<UserModel> _user;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<CallFactory> _callFactory;
  std::shared_ptr<AppsFlyerAnalyticsProvider> _appsFlyer;
  platform::RoutineHandle _routine;
  bool _running = false;
};

}  // namespace framework
