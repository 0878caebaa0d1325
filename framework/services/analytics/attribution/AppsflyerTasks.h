#pragma once
// The attribution service's start-up steps: initialize it once the geo-IP lookup has
// answered either way, start it, install its progress collector, and start the
// attribution loop for a player with no sessions yet. Each completes after its work.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "platform/di/Installer.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace framework {

class AppsFlyerAnalyticsProvider;
class AppsflyerAttributionSystem;
class ICallGeoIp;
class IGameDynamicModel;

class TaskInitializeAppsflyer : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitializeAppsflyer>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  void Initialize();

  std::shared_ptr<AppsFlyerAnalyticsProvider> _appsFlyer;
  std::shared_ptr<ICallGeoIp> _callGeoIp;
};

class TaskStartAppsflyer : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskStartAppsflyer>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<AppsFlyerAnalyticsProvider> _appsFlyer;
};

class TaskSetAppsFlyerProgressCollector : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskSetAppsFlyerProgressCollector>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<AppsFlyerAnalyticsProvider> _appsFlyer;
};

class TaskAppsflyerAttribution : public Task {
 public:
  static constexpr const char* NUM_SESSIONS = "NUM_SESSIONS";

  static void Describe(platform::serial::Fields<TaskAppsflyerAttribution>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<AppsflyerAttributionSystem> _attribution;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
};

// Binds the scene's attribution system as a single instance.
class AppsflyerAttributionInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<AppsflyerAttributionSystem> attributionSystem;

  static void Describe(platform::serial::Fields<AppsflyerAttributionInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the attribution components and steps known to content. Again is harmless.
void RegisterAttributionComponents();

}  // namespace framework
