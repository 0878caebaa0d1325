#pragma once
// The shape of the meta-game calls: a command of the class's own, and a reply that fills
// the live models in place, as far as the class describes them:
//
//   class CallJoinClan : public ModelCall<CallJoinClan> {
//    public:
//     static constexpr std::string_view COMMAND = "Clan/JoinClan";
//     static void Describe(platform::serial::Fields<CallJoinClan>& f) {
//       DescribeModels(f, Models::DynamicData | Models::Player);
//     }
//   };
//
// Over CallSessionBinded the session goes with the request as it is when the call is sent;
// over CallBase, with SessionAtCreation, as it was when the call was made.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"

namespace framework {

namespace Models {
inline constexpr uint32_t DynamicData = 1;
inline constexpr uint32_t Player = 2;
inline constexpr uint32_t GameData = 4;
}  // namespace Models

template <class Self, class Base = CallSessionBinded>
class ModelCall : public CallClass<Self, Base> {
 public:
  using Factory = CallCreator<Self>;

  std::shared_ptr<UserModel> player;
  std::shared_ptr<IGameDynamicModel> dynamicData;
  std::shared_ptr<IGameStaticModel> gameData;

  void Inject(platform::di::Container& container) override {
    player = container.TryResolve<UserModel>();
    dynamicData = container.TryResolve<IGameDynamicModel>();
    gameData = container.TryResolve<IGameStaticModel>();
    if constexpr (!std::is_base_of_v<CallSessionBinded, Base>) _settings = container.TryResolve<CoreServerSettings>();
    Base::Inject(container);
  }

 protected:
  static void DescribeModels(platform::serial::Fields<Self>& f, uint32_t models) {
    f.template Base<Base>();
    if (models & Models::Player) f("player", &Self::player);
    if (models & Models::DynamicData) f("dynamicData", &Self::dynamicData);
    if (models & Models::GameData) f("gameData", &Self::gameData);
  }
  void OnInject() override {
    this->command = std::string(Self::COMMAND);
    if constexpr (!std::is_base_of_v<CallSessionBinded, Base>)
      this->AddParameter("session", _settings ? _settings->session() : std::string());
  }

 private:
  std::shared_ptr<const CoreServerSettings> _settings;
};

}  // namespace framework
