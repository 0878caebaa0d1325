/*
 * Reads and raises player statistics by id. Each read or raise goes through Find and then works on
 * the record behind the Statistic. That record is shared, so a raise is seen by later reads even
 * when Find wraps it in a new Statistic each time.
 */
#include "framework/services/statistics/StatisticsSystem.h"

#include <limits>
#include <stdexcept>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/Serial.h"

namespace framework {

// A null factory is replaced by a default one, so Find uses it unchecked. The registry and the
// model may be empty, and Find tests both.
StatisticsSystem::StatisticsSystem(std::shared_ptr<Statistic::Factory> factory, RegistryLookup registry,
                                   std::shared_ptr<IGameDynamicModel> dynamicModel)
    : _factory(factory ? std::move(factory) : std::make_shared<Statistic::Factory>()), _registry(std::move(registry)),
      _dynamicModel(std::move(dynamicModel)) {}

std::shared_ptr<StatisticsSystem> StatisticsSystem::Create(platform::di::Container& container) {
  RegistryLookup registry;
  if (auto lookup = container.TryResolve<RegistryLookup>()) registry = *lookup;
  return std::make_shared<StatisticsSystem>(container.TryResolve<Statistic::Factory>(), std::move(registry),
                                            container.TryResolve<IGameDynamicModel>());
}

// The registry wins when both know the id; a null answer from it falls through to the model.
std::shared_ptr<Statistic> StatisticsSystem::Find(const std::string& id) const {
  if (_registry)
    if (auto registered = _registry(id)) return registered;
  if (_dynamicModel)
    if (auto record = _dynamicModel->GetStatistic(id)) return _factory->Create(std::move(record));
  return nullptr;
}

void StatisticsSystem::AddProgress(const std::string& id, int32_t amount) {
  std::shared_ptr<Statistic> statistic = Find(id);
  // Checked before the amount, so an unknown id throws even for an amount of 0. A statistic
  // without a record counts as unknown.
  if (!statistic || !statistic->Data)
    throw std::invalid_argument("No statistic found with id " + id +
                                ". Make sure it's being created by the server and loaded in the game dynamic model "
                                "during login/register.");
  // Also keeps the subtraction below from overflowing, as it would with a negative amount.
  if (amount <= 0) return;
  // Refers into the shared record, which statistic keeps alive. The limit is compared by
  // subtraction because value + amount could overflow: from the maximum less 1, adding 5 gives the
  // maximum.
  int32_t& value = statistic->Data->int_value;
  // A sum past the maximum stays at the maximum.
  value = value > std::numeric_limits<int32_t>::max() - amount ? std::numeric_limits<int32_t>::max() : value + amount;
}

// The default stands for a missing record only; a stored 0 is returned as 0.
int32_t StatisticsSystem::GetProgressValue(const std::string& id, int32_t defaultvalue) {
  std::shared_ptr<Statistic> statistic = Find(id);
  return statistic && statistic->Data ? statistic->Data->int_value : defaultvalue;
}

// Gives the record's text, not its number in digits; AddProgress leaves that text as it was.
std::string StatisticsSystem::GetProgressValueAsString(const std::string& statisticId, const std::string& defaultvalue) {
  return GetProgressMessage(statisticId, defaultvalue);
}

std::string StatisticsSystem::GetProgressMessage(const std::string& id, const std::string& defaultvalue) {
  std::shared_ptr<Statistic> statistic = Find(id);
  return statistic && statistic->Data ? statistic->Data->string_value : defaultvalue;
}

void StatisticsSettings::Describe(platform::serial::Fields<StatisticsSettings>& f) {
  f("keys", &StatisticsSettings::keys);
}

void DIStatisticsSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<StatisticsSystem>().AsSingle();
  container.Bind<Statistic::Factory>().AsSingle();
}

void RegisterStatisticsComponents() {
  platform::ComponentRegistry::Register<DIStatisticsSystemInstaller>("DIStatisticsSystemInstaller");
}

}  // namespace framework
