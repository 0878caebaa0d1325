#pragma once
// The chest and spin calls. Each carries the session of the moment it was made; a reply
// fills the live models, and an opening, finishing or spin that succeeded first posts its
// prizes on the bus (EventGachaCallSuccessful), then runs the caller's ok handler.
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/meta/calls/ModelCall.h"
#include "framework/records/ChestRecords.h"

namespace framework {

// The prizes of a successful chest or spin reply, none when it had none.
struct EventGachaCallSuccessful : IMessageBusEvent {
  explicit EventGachaCallSuccessful(std::vector<GachaPrizesModel> prizes) : prizes(std::move(prizes)) {}
  std::vector<GachaPrizesModel> prizes;
};

template <class Self>
class CallChestsBase : public ModelCall<Self, CallBase> {
 public:
  void Time(int64_t value) { this->AddParameter("time", std::to_string(value)); }
  void Id(std::string value) { this->AddParameter("id", std::move(value)); }

 protected:
  static void DescribeChest(platform::serial::Fields<Self>& f) {
    ModelCall<Self, CallBase>::DescribeModels(f, Models::Player | Models::DynamicData | Models::GameData);
  }
};

// A call whose successful reply posts its prizes first.
template <class Self, class Base>
class PrizesCall : public Base {
 public:
  std::vector<GachaPrizesModel> prizes;

 protected:
  static void DescribePrizes(platform::serial::Fields<Self>& f) { f("prizes", &Self::prizes); }
  void OnTerminatedOk() override {
    if (this->_messageBus) this->_messageBus->Notify(EventGachaCallSuccessful(prizes));
    Base::OnTerminatedOk();
  }
};

class CallStartOpen : public CallChestsBase<CallStartOpen> {
 public:
  static constexpr std::string_view COMMAND = "/ChestsService/StartOpen";
  static void Describe(platform::serial::Fields<CallStartOpen>& f) { DescribeChest(f); }
};

template <class Self>
class ChestPrizesCall : public PrizesCall<Self, CallChestsBase<Self>> {
 public:
  static void Describe(platform::serial::Fields<Self>& f) {
    CallChestsBase<Self>::DescribeChest(f);
    PrizesCall<Self, CallChestsBase<Self>>::DescribePrizes(f);
  }
};

class CallOpenInstantly : public ChestPrizesCall<CallOpenInstantly> {
 public:
  static constexpr std::string_view COMMAND = "/ChestsService/OpenInstantly";
};
class CallFinishOpen : public ChestPrizesCall<CallFinishOpen> {
 public:
  static constexpr std::string_view COMMAND = "/ChestsService/FinishOpen";
};
class CallFinishOpenFree : public ChestPrizesCall<CallFinishOpenFree> {
 public:
  static constexpr std::string_view COMMAND = "/FreeChestsService/FinishOpen";
};
class CallFinishOpenInstantly : public ChestPrizesCall<CallFinishOpenInstantly> {
 public:
  static constexpr std::string_view COMMAND = "/ChestsService/FinishOpenInstantly";
};

class CallSpinLaunch : public PrizesCall<CallSpinLaunch, ModelCall<CallSpinLaunch, CallBase>> {
 public:
  static constexpr std::string_view COMMAND = "/Spin/Launch";
  static void Describe(platform::serial::Fields<CallSpinLaunch>& f) {
    DescribeModels(f, Models::Player | Models::DynamicData | Models::GameData);
    DescribePrizes(f);
  }
  void spin(std::string value) { AddParameter("spin", std::move(value)); }
  void variant(int32_t value) { AddParameter("variant", value); }
};

}  // namespace framework
