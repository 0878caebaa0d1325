#pragma once
// "Friends/Delete": ends the friendship with every nick of the list, in one call.
#include <string>
#include <string_view>
#include <vector>

#include "framework/meta/calls/ModelCall.h"

namespace framework::Friends {

class CallRemove : public ModelCall<CallRemove, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Friends/Delete";
  static void Describe(platform::serial::Fields<CallRemove>& f) { DescribeModels(f, Models::Player | Models::DynamicData); }
  // A plain JSON array of texts, without the type of the list.
  void FriendsNicks(const std::vector<std::string>& nicks) { SetParameter("nicks", platform::serial::Json(nicks)); }
};

}  // namespace framework::Friends
