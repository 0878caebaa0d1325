/*
 * Carries a message id and a nick as the parameters of one server call.
 * FriendsSystem::CancelFriend sets both, and the description names the player and dynamic data
 * models.
 */
#pragma once
// "Friends/Cancel": turns down the invitation of a message.
#include <string>
#include <string_view>

#include "framework/meta/calls/ModelCall.h"

namespace framework {

class CallCancel : public ModelCall<CallCancel, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Friends/Cancel";
  static void Describe(platform::serial::Fields<CallCancel>& f) { DescribeModels(f, Models::Player | Models::DynamicData); }
  void MessageId(std::string value) { AddParameter("message_id", std::move(value)); }
  void FullNick(std::string value) { AddParameter("nick", std::move(value)); }
};

}  // namespace framework
