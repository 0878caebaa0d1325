#include "framework/kernel/data/UserController.h"

#include <algorithm>
#include <limits>

#include "platform/di/Container.h"

namespace framework {

void UserController::Inject(platform::di::Container& container) {
  if (auto bus = container.TryResolve<IMessageBusGlobalSubscriber>()) dispatcher = std::move(bus);
  if (auto prices = container.TryResolve<IPremiumPriceSource>()) _buildingSystem = std::move(prices);
}

int32_t UserController::GetResourceAmount(const std::string& name) const {
  if (!_model) return 0;
  auto found = _model->resources.find(name);
  return found == _model->resources.end() ? 0 : found->second.Value();
}

int32_t UserController::AddResourceAmount(const std::string& name, int32_t amount) {
  if (!_model) return 0;
  auto found = _model->resources.find(name);
  if (found == _model->resources.end()) return 0;
  const int64_t sum = static_cast<int64_t>(found->second.Value()) + amount;
  const auto value = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
  found->second.SetValue(value);
  return value;
}

}  // namespace framework
