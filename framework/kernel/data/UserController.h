#pragma once
// The service through which the framework reads and changes the player's profile: the
// one-view controller over the profile record, which the login call shows. Resource reads
// and changes, premium conversion, subscriptions to resources and to the rating, and the
// identity getters. Amounts never go below zero: a spend of more than the player has is
// refused and changes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/ICharacterLevels.h"
#include "framework/kernel/data/IPremiumPriceSource.h"
#include "framework/kernel/data/IResourceConversionCall.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/data/UserView.h"
#include "framework/kernel/mvc/Controller.h"
#include "platform/core/Connection.h"

namespace framework {

class UserController : public MonoController<UserModel, UserView> {
 public:
  using Interfaces = std::tuple<platform::di::IInitializable, platform::di::IDisposable, IController>;
  // What SubscribeLocal and SubscribeElo hand out; 0 is none.
  using LocalSubscription = uint64_t;
  static constexpr int32_t SPEND_REFUSED = -1;
  static constexpr const char* MAIN_PLAYER_PREFIX = "MAIN_PLAYER-";

  std::shared_ptr<IMessageBusGlobalSubscriber> dispatcher;  // injected
  // The building system, for the premium price of a conversion; injected when bound.
  std::shared_ptr<IPremiumPriceSource> _buildingSystem;
  std::shared_ptr<IResourceConversionCall> _callFactory;       // injected when bound
  std::shared_ptr<ICharacterLevels> _characterWarehouse;      // injected when bound

  static void Describe(platform::serial::Fields<UserController>& f);

  void Inject(platform::di::Container& container) override;
  // The initial view becomes the view, which then shows its profile again.
  void Initialize() override;
  void Dispose() override {}

  // The shown profile; null until the login call showed one.
  std::shared_ptr<UserModel> Model() const;
  using MonoController::Show;

  // 0 without a shown profile or for a resource it does not hold.
  int32_t GetResourceAmount(const std::string& name) const;
  // Adds a signed amount to a resource the profile holds (its observers hear the new value)
  // and answers the new amount, which stops at zero; without a profile, or for a resource it
  // does not hold, nothing changes and 0 is answered.
  int32_t AddResourceAmount(const std::string& name, int32_t amount);
  // Lowers a resource by amount and answers what is left; more than the player has (or a
  // negative amount) is refused: SPEND_REFUSED, nothing changes. 0 as AddResourceAmount.
  int32_t SpendResource(const std::string& name, int32_t amount);
  // Buys amount of name with premiumResource at the building system's price, locally at
  // once, and tells the server; a refusal by the server posts SyncErrorEvent(0), whose
  // restart reloads the profile. False (nothing sent or changed) unless the premium balance
  // is greater than the price, or without a profile holding both resources.
  bool ConvertResourcesFromPremium(const std::string& premiumResource, const std::string& name, int32_t amount);

  // Called now with the current value and on each change; 0 for a resource the profile
  // does not hold. The controller keeps the connections.
  LocalSubscription SubscribeLocal(const std::string& name, std::function<void(const int32_t&)> action);
  LocalSubscription SubscribeElo(std::function<void(const int32_t&)> action);
  void UnSubscribeLocal(LocalSubscription handle);
  void UnSubscribeLocalAll();
  size_t LocalSubscriptionCount() const { return localSubscriptions.size(); }

  std::string GetIdUser() const;
  std::string GetNick() const;
  int32_t GetElo() const;
  std::string GetShieldUntil() const;
  std::string GetLastAttackRecieved() const;
  const std::map<std::string, UserModel::SocialNetworkData>& GetSocialNetworkData() const;
  const UserModel::SocialNetworkData* GetSocialNetworkDataByName(const std::string& network) const;
  // The level of the main character "MAIN_PLAYER-" + id_user; -1 when there is none.
  int32_t GetUserCurrentLevel() const;

  UserView* ProvideView() override;

 private:
  std::vector<std::pair<LocalSubscription, platform::Connection>> localSubscriptions;
  LocalSubscription _nextSubscription = 1;
};

}  // namespace framework
