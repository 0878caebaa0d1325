#pragma once
// "Progress/Set": raises one of the player's progress entries on the server, with the
// session. The reply's "dynamicData" carries the player's progress entries, which merge
// into the dynamic game model; without a model bound the member is left unread.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"

namespace framework {

class CallProgressSet : public CallClass<CallProgressSet, CallSessionBinded> {
 public:
  using Factory = CallCreator<CallProgressSet>;
  static constexpr const char* COMMAND = "Progress/Set";

  std::shared_ptr<IGameDynamicModel> dynamicData;

  static void Describe(platform::serial::Fields<CallProgressSet>& f);

  void chapter(std::string id) { AddParameter("chapter", std::move(id)); }
  void currentLevel(int32_t level) { AddParameter("current_level", level); }

  void Inject(platform::di::Container& container) override;
  void ReadReply(const platform::serial::Json& in, platform::serial::ReadContext& context) override;

 protected:
  void OnInject() override { command = COMMAND; }
};

}  // namespace framework
