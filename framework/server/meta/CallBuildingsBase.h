#pragma once
// The base of the building calls: "Time" (Unix seconds as decimal text) and "Id" (the
// building), with the session of the moment it was made; the reply fills the live profile
// ("player") and dynamic data ("dynamicData") in place and the building id it names
// ("buildingId").
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"

namespace framework {

class CallBuildingsBase : public CallSessionAtCreation {
 public:
  std::shared_ptr<UserModel> player;
  std::shared_ptr<IGameDynamicModel> dynamicData;
  std::string buildingId;

  static void Describe(platform::serial::Fields<CallBuildingsBase>& f) {
    f.Base<CallSessionAtCreation>();
    f("player", &CallBuildingsBase::player);
    f("dynamicData", &CallBuildingsBase::dynamicData);
    f("buildingId", &CallBuildingsBase::buildingId);
  }

  void Time(int64_t time) { AddParameter("Time", std::to_string(time)); }
  void Id(std::string id) { AddParameter("Id", std::move(id)); }

  void Inject(platform::di::Container& container) override {
    player = container.TryResolve<UserModel>();
    dynamicData = container.TryResolve<IGameDynamicModel>();
    CallSessionAtCreation::Inject(container);
  }
};

// A building call of its own class, with the reply's "message".
template <class Self>
class CallBuildingsClass : public CallClass<Self, CallBuildingsBase> {
 public:
  using Factory = CallCreator<Self>;

  std::string message;

  static void DescribeMessage(platform::serial::Fields<Self>& f) {
    f.template Base<CallBuildingsBase>();
    f("message", &Self::message);
  }
};

}  // namespace framework
