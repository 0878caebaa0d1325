/*
 * The friend's nick is the one parameter this call adds itself. FriendsSystem::SendGift sets it
 * and passes the outcome on through its callbacks.
 */
#pragma once
// "Friends/SendGift": sends a friend the daily gift.
#include <string>
#include <string_view>

#include "framework/meta/calls/ModelCall.h"

namespace framework {

class CallSendGift : public ModelCall<CallSendGift, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Friends/SendGift";
  static void Describe(platform::serial::Fields<CallSendGift>& f) { DescribeModels(f, Models::Player | Models::DynamicData); }
  void FullNick(std::string value) { AddParameter("nick", std::move(value)); }
};

}  // namespace framework
