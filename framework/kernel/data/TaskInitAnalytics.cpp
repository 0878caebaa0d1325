/*
 * Starts analytics after a geo-IP lookup and then completes the task. Success, failure and a
 * missing lookup service all lead to the same final step, so start-up goes on without a location
 * or even without an analytics provider.
 */
#include "framework/kernel/data/TaskInitAnalytics.h"

#include "framework/server/GeoIp.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "platform/di/Container.h"

namespace framework {

void TaskInitAnalytics::Describe(platform::serial::Fields<TaskInitAnalytics>& f) { f.Base<Task>(); }

void TaskInitAnalytics::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _analyticsController = container.TryResolve<IAnalyticsProvider>();
  _callGeoIp = container.TryResolve<ICallGeoIp>();
}

void TaskInitAnalytics::DoStart() {
  dontRunAgain = true;
  if (!_callGeoIp) {
    Initialize(false);
    return;
  }
  // The answer may come after the task is gone, so the callbacks hold a checked reference instead
  // of a bare pointer.
  platform::Ref<TaskInitAnalytics> self(this);
  _callGeoIp->Localize(
      [self](const GeoIpResult&) {
        if (TaskInitAnalytics* task = self.Get()) task->Initialize(true);
      },
      [self] {
        if (TaskInitAnalytics* task = self.Get()) task->Initialize(false);
      });
}

void TaskInitAnalytics::Initialize(bool located) {
  // The country is the lookup's stored result, as the later calls read it.
  const std::optional<GeoIpResult>* stored = located && _callGeoIp ? &_callGeoIp->geoData() : nullptr;
  // A lookup that succeeded but stored no result is treated like a failed one.
  if (_analyticsController) {
    if (stored && stored->has_value()) _analyticsController->Initialize((*stored)->country, "--");
    else _analyticsController->Initialize(UNKNOWN, UNKNOWN);
  }
  // Outside the provider check, so the task also finishes when no analytics service is bound.
  Complete();
}

void TaskInitAnalytics::OnApplicationPause(bool paused) {
  if (!paused && _analyticsController) _analyticsController->Resume();
}

}  // namespace framework
