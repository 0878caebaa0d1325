#pragma once
// The tutorials' progress on the game server: each raise is one "Progress/Set" call from
// the call factory. The player's progress entries come with the dynamic game model; until
// it holds them no entry is known here (-1), and the controller counts on what it sent.
#include <memory>
#include <tuple>

#include "framework/server/engine/CallFactory.h"
#include "modules/guidance/tutorial/ITutorialProgressStore.h"
#include "platform/di/Container.h"

namespace modules::Core::Tutorial {

class ServerTutorialProgressStore : public ITutorialProgressStore {
 public:
  using Interfaces = std::tuple<ITutorialProgressStore>;
  using Dependencies = platform::di::Deps<framework::CallFactory>;

  explicit ServerTutorialProgressStore(std::shared_ptr<framework::CallFactory> callFactory)
      : _callFactory(std::move(callFactory)) {}

  int GetProgressLevel(const std::string&) const override { return -1; }
  void SendProgress(const std::string& id, int level, std::function<void()> onFailed) override;

 private:
  std::shared_ptr<framework::CallFactory> _callFactory;
};

}  // namespace modules::Core::Tutorial
