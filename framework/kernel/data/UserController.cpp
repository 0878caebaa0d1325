#include "framework/kernel/data/UserController.h"

#include "platform/di/Container.h"

namespace framework {

void UserController::Inject(platform::di::Container& container) {
  if (auto bus = container.TryResolve<IMessageBusGlobalSubscriber>()) dispatcher = std::move(bus);
}

int32_t UserController::GetResourceAmount(const std::string& name) const {
  if (!_model) return 0;
  auto found = _model->resources.find(name);
  return found == _model->resources.end() ? 0 : found->second.Value();
}

}  // namespace framework
