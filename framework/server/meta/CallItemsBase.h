#pragma once
// The base of the item calls: "Time" (Unix seconds as decimal text), with the session of
// the moment it was made; the reply fills the live profile ("model") and dynamic data
// ("dynamicData") in place and gives a "message".
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"

namespace framework {

class CallItemsBase : public CallSessionAtCreation {
 public:
  std::string message;
  std::shared_ptr<UserModel> model;
  std::shared_ptr<IGameDynamicModel> dynamicData;

  static void Describe(platform::serial::Fields<CallItemsBase>& f) {
    f.Base<CallSessionAtCreation>();
    f("message", &CallItemsBase::message);
    f("model", &CallItemsBase::model);
    f("dynamicData", &CallItemsBase::dynamicData);
  }

  void Time(int64_t time) { AddParameter("Time", std::to_string(time)); }

  void Inject(platform::di::Container& container) override {
    model = container.TryResolve<UserModel>();
    dynamicData = container.TryResolve<IGameDynamicModel>();
    CallSessionAtCreation::Inject(container);
  }
};

}  // namespace framework
