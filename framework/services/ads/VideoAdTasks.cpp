/*
 * Runs the video ad system's start and stop as tasks. Inject must run before DoStart, since it
 * looks up the system that DoStart uses; a failed lookup leaves the pointer null, which DoStart
 * logs before completing as usual.
 */
#include "framework/services/ads/VideoAdTasks.h"

#include "framework/services/ads/VideoAdSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

void TaskInitVideoAds::Describe(platform::serial::Fields<TaskInitVideoAds>& f) { f.Base<Task>(); }

void TaskInitVideoAds::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _videoAdSystem = container.TryResolve<VideoAdSystem>();
}

void TaskInitVideoAds::DoStart() {
  if (_videoAdSystem) _videoAdSystem->Initialize();
  else platform::Log::Error("#Video# TaskInitVideoAds: no VideoAdSystem bound");
  // Completes as soon as Initialize returns, on both branches, so a missing ad system does not
  // leave the task unfinished.
  Complete();
}

void TaskStopVideoAds::Describe(platform::serial::Fields<TaskStopVideoAds>& f) { f.Base<Task>(); }

void TaskStopVideoAds::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _videoAdSystem = container.TryResolve<VideoAdSystem>();
}

void TaskStopVideoAds::DoStart() {
  if (_videoAdSystem) _videoAdSystem->Dispose();
  else platform::Log::Error("#Video# TaskStopVideoAds: no VideoAdSystem bound");
  Complete();
}

// No DoStart is defined for this type, so starting it runs what Task provides.
void TaskPreloadVideoAd::Describe(platform::serial::Fields<TaskPreloadVideoAd>& f) { f.Base<Task>(); }

}  // namespace framework
