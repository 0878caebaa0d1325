#pragma once
// The milestone reports: a progress goal reached, an event goal completed, a rewarded ad
// viewed with its revenue, the conversion to the removal of ads. Each takes the session
// current when it is sent; the goal and event reports then add "app_version", the
// platform's version text (not the common "version" of every call).
#include <string>
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"
#include "platform/system/Application.h"

namespace framework {

template <class Self>
class GoalReportCall : public CatalogueCall<Self, eSession::Send> {
 public:
  static void Describe(platform::serial::Fields<Self>& f) { CatalogueCallBase::DescribeReply(f, eReads::Nothing); }

  void ExtraData(std::string value) { this->AddParameter("extra_body", std::move(value)); }
  void PlayerTag1(std::string value) { this->AddParameter("player_tag_1", std::move(value)); }
  void PlayerTag2(std::string value) { this->AddParameter("player_tag_2", std::move(value)); }
  void PlayerTag3(std::string value) { this->AddParameter("player_tag_3", std::move(value)); }
  void PlayerTag4(std::string value) { this->AddParameter("player_tag_4", std::move(value)); }

  void Call(CallBase::Action actionOnOk, CallBase::Action actionOnFail) override {
    this->AddParameter("session", this->CurrentSession());
    this->AddParameter("app_version", platform::Application::Version());
    CallBase::Call(std::move(actionOnOk), std::move(actionOnFail));
  }
};

class CallProgressGoalReached : public GoalReportCall<CallProgressGoalReached> {
 public:
  static constexpr std::string_view COMMAND = "/ProgressGoal/ProgressGoalReached";
  void Goal(std::string value) { AddParameter("goal", std::move(value)); }
};

class CallEventGoalCompleted : public GoalReportCall<CallEventGoalCompleted> {
 public:
  static constexpr std::string_view COMMAND = "/ProgressGoal/EventGoalCompleted";
  void Event(std::string value) { AddParameter("event", std::move(value)); }
};

// Holds the live dynamic model as its reply target; reads nothing else.
class CallAdViewed : public CatalogueCall<CallAdViewed, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "/ProgressGoal/AdViewed";
  static void Describe(platform::serial::Fields<CallAdViewed>& f) { DescribeReply(f, eReads::DynamicData); }
  void Revenue(double value) { AddParameter("revenue", value); }
  void ExtraInfo(std::string value) { AddParameter("extra_info", std::move(value)); }
};

class CallNoAdsConverted : public CatalogueCall<CallNoAdsConverted, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "/ProgressGoal/NoAdsConverted";
  static void Describe(platform::serial::Fields<CallNoAdsConverted>& f) { DescribeReply(f, eReads::Nothing); }
};

}  // namespace framework
