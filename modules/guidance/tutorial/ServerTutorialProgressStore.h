#pragma once
// The tutorials' progress on the game server: entries are read from the dynamic game
// model (the server's last word on them) and each raise is one "Progress/Set" call from
// the call factory, whose reply merges the entries into that model. Without a dynamic
// model bound no entry is known here (-1), and the controller counts on what it sent.
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/engine/CallFactory.h"
#include "modules/guidance/tutorial/ITutorialProgressStore.h"
#include "platform/di/Container.h"

namespace modules::Core::Tutorial {

class ServerTutorialProgressStore : public ITutorialProgressStore {
 public:
  using Interfaces = std::tuple<ITutorialProgressStore>;

  ServerTutorialProgressStore(std::shared_ptr<framework::CallFactory> callFactory,
                              std::shared_ptr<framework::IGameDynamicModel> gameDynamicModel)
      : _callFactory(std::move(callFactory)), _gameDynamicModel(std::move(gameDynamicModel)) {}
  static std::shared_ptr<ServerTutorialProgressStore> Create(platform::di::Container& container);

  int GetProgressLevel(const std::string& id) const override;
  void SendProgress(const std::string& id, int level, std::function<void()> onFailed) override;

 private:
  std::shared_ptr<framework::CallFactory> _callFactory;
  std::shared_ptr<framework::IGameDynamicModel> _gameDynamicModel;
};

}  // namespace modules::Core::Tutorial
