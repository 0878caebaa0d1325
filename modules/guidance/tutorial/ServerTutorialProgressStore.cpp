#include "modules/guidance/tutorial/ServerTutorialProgressStore.h"

#include "framework/server/engine/CallProgressSet.h"

namespace modules::Core::Tutorial {

void ServerTutorialProgressStore::SendProgress(const std::string& id, int level, std::function<void()> onFailed) {
  std::shared_ptr<framework::CallProgressSet> call = _callFactory ? _callFactory->Create<framework::CallProgressSet>() : nullptr;
  if (!call) {
    if (onFailed) onFailed();
    return;
  }
  call->chapter(id);
  call->currentLevel(level);
  // No ok handler: the reply's models update the entry.
  call->Call(nullptr, [onFailed = std::move(onFailed)](framework::CallBase&) {
    if (onFailed) onFailed();
  });
}

}  // namespace modules::Core::Tutorial
