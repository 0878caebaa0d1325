#pragma once
// "Progress/Set": raises one of the player's progress entries on the server, with the
// session. The reply carries the player's models, which reach the game models the way
// every reply's do.
#include <cstdint>
#include <string>

#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"

namespace framework {

class CallProgressSet : public CallClass<CallProgressSet, CallSessionBinded> {
 public:
  using Factory = CallCreator<CallProgressSet>;
  static constexpr const char* COMMAND = "Progress/Set";

  static void Describe(platform::serial::Fields<CallProgressSet>& f) { f.Base<CallSessionBinded>(); }

  void chapter(std::string id) { AddParameter("chapter", std::move(id)); }
  void currentLevel(int32_t level) { AddParameter("current_level", level); }

 protected:
  void OnInject() override { command = COMMAND; }
};

}  // namespace framework
