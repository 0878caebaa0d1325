/*
 * Start-up steps that fetch their collaborators in Inject, do one piece of attribution set-up in
 * DoStart and then complete. Collaborators are optional: where one is absent, its work is skipped
 * and the step completes all the same. The initialization step may have to wait for the geo-IP
 * answer, while the others complete inside DoStart. The attribution step finds the system it
 * starts through the container, where the installer binds the scene's instance.
 */
#include "framework/services/analytics/attribution/AppsflyerTasks.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/GeoIp.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/AppsFlyerCollectors.h"
#include "framework/services/analytics/attribution/AppsflyerAttributionSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace framework {

void TaskInitializeAppsflyer::Describe(platform::serial::Fields<TaskInitializeAppsflyer>& f) { f.Base<Task>(); }
void TaskInitializeAppsflyer::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _appsFlyer = container.TryResolve<AppsFlyerAnalyticsProvider>();
  _callGeoIp = container.TryResolve<ICallGeoIp>();
}
// Completion moves into Initialize, because the lookup may answer after DoStart has returned.
// Without a lookup service there is nothing to wait for.
void TaskInitializeAppsflyer::DoStart() {
  if (!_callGeoIp) {
    Initialize();
    return;
  }
  // The lookup can outlast this task, so the callbacks hold a Ref instead of `this`; once the task
  // is gone, Get() gives null and the answer is dropped.
  platform::Ref<TaskInitializeAppsflyer> self(this);
  _callGeoIp->Localize(
      [self](const GeoIpResult&) {
        if (auto* task = self.Get()) task->Initialize();
      },
      [self] {
        if (auto* task = self.Get()) task->Initialize();
      });
}
void TaskInitializeAppsflyer::Initialize() {
  if (_appsFlyer) _appsFlyer->Initialize("", "");
  Complete();
}

void TaskStartAppsflyer::Describe(platform::serial::Fields<TaskStartAppsflyer>& f) { f.Base<Task>(); }
void TaskStartAppsflyer::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _appsFlyer = container.TryResolve<AppsFlyerAnalyticsProvider>();
}
void TaskStartAppsflyer::DoStart() {
  if (_appsFlyer) _appsFlyer->StartAnalytics();
  Complete();
}

void TaskSetAppsFlyerProgressCollector::Describe(platform::serial::Fields<TaskSetAppsFlyerProgressCollector>& f) {
  f.Base<Task>();
}
void TaskSetAppsFlyerProgressCollector::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _appsFlyer = container.TryResolve<AppsFlyerAnalyticsProvider>();
}
void TaskSetAppsFlyerProgressCollector::DoStart() {
  // The provider receives a new collector at each start; the task keeps no reference to it.
  if (_appsFlyer) _appsFlyer->SetProgressCollector(std::make_shared<FakeCollector>());
  Complete();
}

void TaskAppsflyerAttribution::Describe(platform::serial::Fields<TaskAppsflyerAttribution>& f) { f.Base<Task>(); }
void TaskAppsflyerAttribution::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _attribution = container.TryResolve<AppsflyerAttributionSystem>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
}
void TaskAppsflyerAttribution::DoStart() {
  // A missing model or a missing statistic counts as no sessions: null or 0 starts the loop, 1
  // does not.
  const auto sessions = _dynamicModel ? _dynamicModel->GetStatistic(NUM_SESSIONS) : nullptr;
  // Initialize only launches the loop, which runs on in the system's own routine; the start-up
  // does not wait for a campaign.
  if ((!sessions || sessions->GetIntValue() == 0) && _attribution) _attribution->Initialize();
  Complete();
}

void AppsflyerAttributionInstaller::Describe(platform::serial::Fields<AppsflyerAttributionInstaller>& f) {
  f("attributionSystem", &AppsflyerAttributionInstaller::attributionSystem);
}
void AppsflyerAttributionInstaller::InstallBindings(platform::di::Container& container) {
  // With the scene reference unset nothing is bound here, and unless another binding exists
  // TaskAppsflyerAttribution completes without starting a loop.
  if (AppsflyerAttributionSystem* system = attributionSystem.Get())
    container.Bind<AppsflyerAttributionSystem>().FromInstance(system);
}

void RegisterAttributionComponents() {
  // These strings are the names the types are looked up by, so they must stay the same when a C++
  // class is renamed.
  platform::ComponentRegistry::Register<AppsflyerAttributionSystem>("AppsflyerAttributionSystem");
  platform::ComponentRegistry::Register<AppsflyerAttributionInstaller>("AppsflyerAttributionInstaller");
  platform::ComponentRegistry::Register<TaskInitializeAppsflyer>("TaskInitializeAppsflyer");
  platform::ComponentRegistry::Register<TaskStartAppsflyer>("TaskStartAppsflyer");
  platform::ComponentRegistry::Register<TaskSetAppsFlyerProgressCollector>("TaskSetAppsFlyerProgressCollector");
  platform::ComponentRegistry::Register<TaskAppsflyerAttribution>("TaskAppsflyerAttribution");
}

}  // namespace framework
