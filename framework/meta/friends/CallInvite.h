#pragma once
// "Friends/Invite": invites a player by the full nick; the reply fills nothing.
#include <string>
#include <string_view>

#include "framework/meta/calls/ModelCall.h"

namespace framework {

class CallInvite : public ModelCall<CallInvite, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Friends/Invite";
  static void Describe(platform::serial::Fields<CallInvite>& f) { DescribeModels(f, 0); }
  void FullNick(std::string value) { AddParameter("nick", std::move(value)); }
};

}  // namespace framework
