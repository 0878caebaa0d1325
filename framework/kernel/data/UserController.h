#pragma once
// The service through which the framework reads the player's profile. First cut: the
// shown profile and its identity and resource reads; the changes and conversions come
// with the rest of the profile.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/UserModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"

namespace framework {

class UserController : public platform::Component, public platform::di::IInjectable {
 public:
  std::shared_ptr<IMessageBusGlobalSubscriber> dispatcher;  // injected

  void Inject(platform::di::Container& container) override;

  // The profile the login call filled; null until then.
  const std::shared_ptr<UserModel>& Model() const { return _model; }
  void Show(std::shared_ptr<UserModel> player) { _model = std::move(player); }

  // 0 without a shown profile or for a resource it does not hold.
  int32_t GetResourceAmount(const std::string& name) const;
  std::string GetIdUser() const { return _model ? _model->id_user : std::string(); }

 private:
  std::shared_ptr<UserModel> _model;
};

}  // namespace framework
