#pragma once
// Server-defined lotteries paid with a resource: a spin is checked against its definition,
// the server clock and the profile, then sent; the reply's prizes go to the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/records/ChestRecords.h"
#include "platform/di/Container.h"

namespace framework {

class CallFactory;
class IGameStaticModel;
class ServerTimeController;
class UserController;

class GachaSpinSystem {
 public:
  using Success = std::function<void(const std::vector<GachaPrizesModel>& prizes)>;
  using Error = std::function<void(int32_t errorCode)>;

  static std::shared_ptr<GachaSpinSystem> Create(platform::di::Container& container);

  void LaunchSpin(const std::string& spinId, Success spinSuccessCallback, Error spinErrorCallback);

 private:
  std::shared_ptr<IGameStaticModel> _gameData;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<UserController> _user;
  std::shared_ptr<CallFactory> _calls;
};

}  // namespace framework
