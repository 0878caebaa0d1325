#pragma once
// The service through which the framework reads the player's profile. First cut: the
// shown profile and its identity and resource reads; the changes and conversions come
// with the rest of the profile.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IPremiumPriceSource.h"
#include "framework/kernel/data/UserModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"

namespace framework {

class UserController : public platform::Component, public platform::di::IInjectable {
 public:
  std::shared_ptr<IMessageBusGlobalSubscriber> dispatcher;  // injected
  // The building system, for the premium price of a conversion; injected when bound.
  std::shared_ptr<IPremiumPriceSource> _buildingSystem;

  void Inject(platform::di::Container& container) override;

  // The profile the login call filled; null until then.
  const std::shared_ptr<UserModel>& Model() const { return _model; }
  void Show(std::shared_ptr<UserModel> player) { _model = std::move(player); }

  // 0 without a shown profile or for a resource it does not hold.
  int32_t GetResourceAmount(const std::string& name) const;
  // Adds a signed amount to a resource the profile holds (its observers hear the new
  // value) and answers the new amount; without a profile, or for a resource it does not
  // hold, nothing changes and 0 is answered. The sum stops at the 32-bit range.
  int32_t AddResourceAmount(const std::string& name, int32_t amount);
  std::string GetIdUser() const { return _model ? _model->id_user : std::string(); }

 private:
  std::shared_ptr<UserModel> _model;
};

}  // namespace framework
