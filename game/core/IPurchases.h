#pragma once
// The purchase flow as the HUD meets it: the dispatcher that tells a shown screen how a
// store purchase goes, the rewards that turn a bought record into what the player owns,
// and the coin shop popup. The game-wide systems of game/meta/purchases serve them.
#include <functional>

#include "platform/core/Connection.h"

namespace framework {
class InAppStaticModel;
class InGameStaticModel;
class CallInApp;
class CallInGame;
}  // namespace framework

namespace game {

using InAppStaticModel = framework::InAppStaticModel;
using InGameStaticModel = framework::InGameStaticModel;
using CallInApp = framework::CallInApp;
using CallInGame = framework::CallInGame;

// How an in-app purchase goes, told to a screen that offers one. The call and the record
// of an outcome may both be null (a purchase refused while logged out).
class IPurchasesInAppEventsListener {
 public:
  virtual ~IPurchasesInAppEventsListener() = default;
  virtual void OnPurchaseInAppStart(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppCancel(const CallInApp* callInApp, const InAppStaticModel* inAppModel) = 0;
  virtual void OnPurchaseInAppError(const CallInApp* callInApp, const InAppStaticModel* inAppModel) = 0;
  virtual void OnPurchaseInAppUnknownError(const CallInApp* call, const InAppStaticModel* inAppModel) = 0;
  virtual void OnPurchaseInAppSuccess(const CallInApp* callInApp, const InAppStaticModel* inAppModel) = 0;
};

// The same for soft-currency purchases (the success comes before the unknown error here).
class IPurchasesInGameEventsListener {
 public:
  virtual ~IPurchasesInGameEventsListener() = default;
  virtual void OnPurchaseInGameStart(const InGameStaticModel& staticModel) = 0;
  virtual void OnPurchaseInGameCancel(const CallInGame* callInGame, const InGameStaticModel* staticModel) = 0;
  virtual void OnPurchaseInGameError(const CallInGame* callInGame, const InGameStaticModel* staticModel) = 0;
  virtual void OnPurchaseInGameSuccess(const CallInGame* callInGame, const InGameStaticModel* staticModel) = 0;
  virtual void OnPurchaseInGameUnknownError(const CallInGame* call, const InGameStaticModel* inGameModel) = 0;
};

class IPurchasesEvents {
 public:
  static IPurchasesEvents* Current();

  virtual ~IPurchasesEvents() = default;
  // The listener is told of in-app purchases until the connection ends; a listener
  // already added is not added again (the connection answered then is empty).
  virtual platform::Connection AddInAppEventsListener(IPurchasesInAppEventsListener& listener) = 0;
};

class IPurchasesRewards {
 public:
  using Callback = std::function<void()>;

  static IPurchasesRewards* Current();

  virtual ~IPurchasesRewards() = default;
  // Either callback may be empty: the first runs after every icon's credit, the second
  // once per reward, after its last launch.
  virtual void GiveInAppRewards(const InAppStaticModel& inAppModel, Callback onIndividualRewardArrived,
                                Callback onAllRewardsArrived) = 0;
};

class ICoinShop {
 public:
  virtual ~ICoinShop() = default;
  virtual bool IsVisible() const = 0;
  // onFinish (may be empty) runs once the popup has been deactivated.
  virtual void Hide(std::function<void()> onFinish) = 0;
};

}  // namespace game
