#pragma once
// "CombatLog/RefreshData": the player's combat log again. Bound to the session, so the
// server answers only the log of the session's own user.
#include <cstdint>
#include <string>

#include "framework/meta/calls/ModelCall.h"

namespace framework {

class CallRefreshCombatLog : public ModelCall<CallRefreshCombatLog> {
 public:
  static constexpr std::string_view COMMAND = "CombatLog/RefreshData";
  static void Describe(platform::serial::Fields<CallRefreshCombatLog>& f) { DescribeModels(f, 0); }

  void UserId(std::string value) { AddParameter("id_user", std::move(value)); }
  void Time(int64_t value) { AddParameter("time", value); }


 protected:
  void OnInject() override;
};

}  // namespace framework
