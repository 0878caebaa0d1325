#pragma once
// The purchase flow as the HUD meets it: the dispatcher that tells a shown screen how a
// store purchase goes, the rewards that turn a bought record into what the player owns,
// and the coin shop popup. The game-wide systems of game/meta/purchases serve them.
#include <functional>

#include "platform/core/Connection.h"

namespace framework {
class InAppStaticModel;
}

namespace game {

using InAppStaticModel = framework::InAppStaticModel;

class IPurchasesInAppEventsListener {
 public:
  virtual ~IPurchasesInAppEventsListener() = default;
  virtual void OnPurchaseInAppStart(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppCancel(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppError(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppUnknownError(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppSuccess(const InAppStaticModel& inAppModel) = 0;
};

class IPurchasesEvents {
 public:
  static IPurchasesEvents* Current();

  virtual ~IPurchasesEvents() = default;
  // The listener is told of in-app purchases until the connection ends.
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
