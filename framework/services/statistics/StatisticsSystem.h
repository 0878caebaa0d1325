#pragma once
// The player's server statistics, read from the dynamic game model and raised on the
// client: found in the statistics registry (the lookup the meta layer hands in), else
// over the dynamic model's record. Nothing is sent to the server.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/statistics/Statistic.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace platform::di {
class Container;
}

namespace framework {

class IGameDynamicModel;

class IStatisticsProvider {
 public:
  virtual ~IStatisticsProvider() = default;
  // A negative amount counts as 0. Throws std::invalid_argument for an unknown id.
  virtual void AddProgress(const std::string& id, int32_t amount) = 0;
  virtual int32_t GetProgressValue(const std::string& id, int32_t defaultvalue) = 0;
  virtual std::string GetProgressValueAsString(const std::string& statisticId, const std::string& defaultvalue) = 0;
  virtual std::string GetProgressMessage(const std::string& id, const std::string& defaultvalue) = 0;
};

class StatisticsSystem : public IStatisticsProvider {
 public:
  using Interfaces = std::tuple<IStatisticsProvider>;
  using RegistryLookup = std::function<std::shared_ptr<Statistic>(const std::string& id)>;

  StatisticsSystem(std::shared_ptr<Statistic::Factory> factory, RegistryLookup registry,
                   std::shared_ptr<IGameDynamicModel> dynamicModel);
  // The registry lookup is the container's RegistryLookup when bound, else none.
  static std::shared_ptr<StatisticsSystem> Create(platform::di::Container& container);

  void AddProgress(const std::string& id, int32_t amount) override;
  int32_t GetProgressValue(const std::string& id, int32_t defaultvalue) override;
  std::string GetProgressValueAsString(const std::string& statisticId, const std::string& defaultvalue) override;
  std::string GetProgressMessage(const std::string& id, const std::string& defaultvalue) override;

 private:
  std::shared_ptr<Statistic> Find(const std::string& id) const;

  std::shared_ptr<Statistic::Factory> _factory;
  RegistryLookup _registry;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
};

// The statistic keys of the game; nothing reads them yet.
struct StatisticsSettings {
  std::vector<std::string> keys;
  static void Describe(platform::serial::Fields<StatisticsSettings>& f);
};

class DIStatisticsSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static void Describe(platform::serial::Fields<DIStatisticsSystemInstaller>&) {}
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIStatisticsSystemInstaller" known to content. Again is harmless.
void RegisterStatisticsComponents();

}  // namespace framework
