#pragma once
// Timed reward boxes, decided by the server: start opening, open at once or finish early
// for premium currency priced by the time left, finish when the time is over. Each
// operation checks the chest against the models and the server clock, reports the first
// failure with its code and sends nothing then; otherwise it sends its call, and a
// successful opening or finishing removes the chest before handing over the prizes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/meta/chests/ChestCalls.h"
#include "framework/meta/chests/ChestModel.h"
#include "platform/di/Container.h"

namespace framework {

class CallFactory;
class IGameDynamicModel;
class IGameStaticModel;
class ServerTimeController;
class UserController;
namespace morvane::buildings {
class BuildingsController;
}

class ChestSystem {
 public:
  using StartSuccess = std::function<void()>;
  using Success = std::function<void(const std::vector<GachaPrizesModel>& prizes)>;
  using Error = std::function<void(int32_t errorCode)>;

  static std::shared_ptr<ChestSystem> Create(platform::di::Container& container);

  void StartOpen(const std::string& chestId, StartSuccess successCallback, Error errorCallback);
  void OpenInstantly(const std::string& chestId, const std::string& chestInventoryIndex, Success successCallback,
                     Error errorCallback);
  void FinishOpen(const std::string& chestId, const std::string& chestInventoryIndex, Success successCallback,
                  Error errorCallback);
  void FinishOpenFree(const std::string& chestId, Success successCallback, Error errorCallback);
  void FinishOpenInstantly(const std::string& chestId, const std::string& chestInventoryIndex,
                           Success successCallback, Error errorCallback);

  // finishOpenTime less the server time: negative once it passed.
  std::chrono::seconds GetOpenTimeLeft(const ChestDynamicModel& chest) const;
  // The record's time left while it is opening, else its template's whole opening time.
  std::chrono::seconds GetOpenTimeLeft(const ChestModel& chest) const;
  // The premium price of the time left in whole seconds (0 once it passed).
  int32_t GetOpenInstantlyPriceQuantity(const ChestDynamicModel& chest, std::chrono::seconds& timeLeft) const;
  int32_t GetOpenInstantlyPriceQuantity(const ChestModel& chest, std::chrono::seconds& timeLeft) const;
  std::string GetOpenInstantlyPriceResource() const;

 private:
  struct Found {
    std::shared_ptr<ChestDynamicModel> chest;
    bool free = false;
  };
  Found GetChest(const std::string& chestId) const;
  int32_t PriceOf(std::chrono::seconds timeLeft) const;
  // The time an instant opening buys now: what is left of a running opening, or the whole
  // opening time of a closed chest.
  std::chrono::seconds TimeLeftNow(const std::string& chestId, const ChestDynamicModel& chest) const;
  bool HasEnoughPremium(const std::string& chestId, const ChestDynamicModel& chest) const;
  void Remove(const Found& found, const std::string& chestId, const std::string& chestInventoryIndex);
  template <class C>
  void SetUp(C& call, const std::string& chestId) const;
  template <class C>
  void SendOpening(const std::string& chestId, Found found, const std::string& chestInventoryIndex,
                   Success successCallback, Error errorCallback);

  std::shared_ptr<IGameDynamicModel> _dynamicData;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<morvane::buildings::BuildingsController> _rules;
  std::shared_ptr<UserController> _user;
  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<IWarehouse<ChestModel>> _chests;
  std::shared_ptr<IGameStaticModel> _staticData;
};

}  // namespace framework
