#pragma once
// "Friends/Refresh": the friend lists again, in the reply's dynamic data.
#include <string_view>

#include "framework/meta/calls/ModelCall.h"

namespace framework::Friends {

class CallRefresh : public ModelCall<CallRefresh, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Friends/Refresh";
  static void Describe(platform::serial::Fields<CallRefresh>& f) { DescribeModels(f, Models::Player | Models::DynamicData); }
};

}  // namespace framework::Friends
