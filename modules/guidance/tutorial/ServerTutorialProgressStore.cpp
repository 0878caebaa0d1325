/*
 * Reads tutorial progress from the dynamic game model and writes it through a server call. Either
 * source may be null: reads then give -1, and a send that gets no call object reports failure.
 */
#include "modules/guidance/tutorial/ServerTutorialProgressStore.h"

#include "framework/server/engine/CallProgressSet.h"

namespace modules::Core::Tutorial {

std::shared_ptr<ServerTutorialProgressStore> ServerTutorialProgressStore::Create(platform::di::Container& container) {
  return std::make_shared<ServerTutorialProgressStore>(container.Resolve<framework::CallFactory>(),
                                                       container.TryResolve<framework::IGameDynamicModel>());
}

int ServerTutorialProgressStore::GetProgressLevel(const std::string& id) const {
  return _gameDynamicModel ? _gameDynamicModel->GetProgressLevel(id) : -1;
}

void ServerTutorialProgressStore::SendProgress(const std::string& id, int level, std::function<void()> onFailed) {
  std::shared_ptr<framework::CallProgressSet> call = _callFactory ? _callFactory->Create<framework::CallProgressSet>() : nullptr;
  // The failure is reported from inside this method, so onFailed must be ready to run before
  // SendProgress returns.
  if (!call) {
    if (onFailed) onFailed();
    return;
  }
  call->chapter(id);
  call->currentLevel(level);
  // No ok handler: the reply's dynamic data updates the entry.
  call->Call(nullptr, [onFailed = std::move(onFailed)](framework::CallBase&) {
    if (onFailed) onFailed();
  });
}

}  // namespace modules::Core::Tutorial
