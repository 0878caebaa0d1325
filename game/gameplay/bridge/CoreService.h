#pragma once
// The game's door to the framework. When the framework's project container does not
// exist yet, the first CoreService loads the core scene "Snake - Core" beside the game's
// scene and waits frame by frame until the container is ready. While the component lives
// it keeps the game registered or logged in: once a minute, while the framework is ready
// and nobody is logged in, one attempt, never two at once; an attempt that gets no answer
// is given up after LOGIN_ATTEMPT_TIMEOUT_SECONDS, so the loop always goes on. Both
// times are network time (platform/net/NetworkClock.h): a headless run's fast clock never
// gives up on a reply that is only slow.
//
// The instance is not kept across scene loads: each scene that uses it holds or creates
// its own.
#include <memory>

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/server/CallUserController.h"
#include "framework/server/GeoIp.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace game {

class CoreService : public platform::Component {
 public:
  static constexpr const char* CORE_SCENE_NAME = "Snake - Core";
  static constexpr float LOGIN_INTERVAL_SECONDS = 60;
  static constexpr float LOGIN_ATTEMPT_TIMEOUT_SECONDS = 60;

  // The one among the loaded objects, else one on a new object "CoreService".
  static CoreService& Instance();

  // The project container exists and is not installing.
  bool Ready() const;
  // Ready, and the bound profile has a user id.
  bool LoggedIn() const;
  // The bound service, or null when it is not bound or the framework is not ready.
  template <class T>
  std::shared_ptr<T> Resolve() const {
    return Ready() ? platform::di::ProjectContext::Instance().TryResolve<T>() : nullptr;
  }

  // Attempts started by the login loop, for tools and tests.
  int LoginAttempts() const { return _attempts; }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Routine LoadCoreScene();
  platform::Routine KeepLoggedIn();

  std::shared_ptr<framework::ICallUserController> _userCalls;
  std::shared_ptr<framework::IGameStaticModel> _gameData;
  std::shared_ptr<framework::ICallGeoIp> _geoIp;
  int _attempts = 0;
};

}  // namespace game
