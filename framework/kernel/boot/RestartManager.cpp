/*
 * Decides when the framework has to start over or go idle, and starts the matching task graph.
 * Sync errors and returns from the background lead into Restart, while OnFrame watches touches and
 * starts the idle graph. The two check flags, the last touch time and the start stamps of the
 * restart graph are the state these paths share. A separate endless routine, begun in OnStart,
 * handles the daily analytics event.
 */
#include "framework/kernel/boot/RestartManager.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "framework/kernel/util/DateTime.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

constexpr int PRIMARY_POINTER = 0;

// The task types of a graph, for the log: "Restart graph: StopKernel (TaskStopKernel), ...".
std::string DescribeGraph(const char* name, TaskManager* graph) {
  std::string line = std::string("#Kernel# ") + name + " graph:";
  if (!graph) return line + " none";
  std::vector<Task*> tasks;
  // A graph with a container object is described by the tasks below that object; without one, by
  // its own list, leaving out empty references.
  if (platform::SceneObject* container = graph->taskContainer.Get()) {
    container->GetComponentsInChildren<Task>(tasks);
  } else {
    for (const platform::Ref<Task>& task : graph->tasks)
      if (task.Get()) tasks.push_back(task.Get());
  }
  if (tasks.empty()) return line + " empty";
  const char* separator = " ";
  for (Task* task : tasks) {
    const platform::ComponentRegistry::Entry* type = platform::ComponentRegistry::FindByType(typeid(*task));
    line += separator + task->ToString() + " (" + (type ? type->name : std::string("Task")) + ")";
    separator = ", ";
  }
  return line;
}

}  // namespace

void RestartManager::Describe(platform::serial::Fields<RestartManager>& f) {
  f("restartTasks", &RestartManager::restartTasks);
  f("inactivityTasks", &RestartManager::inactivityTasks);
}

void RestartManager::Inject(platform::di::Container& container) {
  // Drops the subscription of an earlier injection, so that one event does not reach the handler
  // twice. Services that are not bound stay null, and the methods below check for that before
  // using them.
  _onSyncError.Dispose();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _kernelSettings = container.TryResolve<KernelSettings>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _user = container.TryResolve<UserModel>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  if (_messageBus) _onSyncError = _messageBus->ConnectToGlobalBus<SyncErrorEvent>(this, &RestartManager::OnSyncError);
}

void RestartManager::OnStart() {
  platform::Log::Info(DescribeGraph("Restart", restartTasks.Get()));
  platform::Log::Info(DescribeGraph("Idle", inactivityTasks.Get()));
  StartRoutine(AwakeEvents());
}

void RestartManager::OnDestroyed() { _onSyncError.Dispose(); }

float RestartManager::Now() { return static_cast<float>(platform::Time::TimeSinceStart()); }

// _restarting stays true after the graph ends, so the end is read from the tasks: one unfinished
// task means running. The flag is needed because tasks that were never started are unfinished too.
bool RestartManager::IsRestarting() const {
  const TaskManager* manager = restartTasks.Get();
  if (!manager || !_restarting) return false;
  for (const platform::Ref<Task>& task : manager->tasks)
    if (task.Get() && !task->IsCompleted()) return true;
  return false;
}

double RestartManager::RestartAge() const {
  if (!IsRestarting()) return 0;
  const double real = platform::Time::RealtimeSinceStartup() - _restartRealtime;
  const double wall = WallSeconds() - _restartWallSeconds;
  // With 1 s of play and 3600 s away the age is at least 3600. If the wall clock is set back, the
  // real time still counts.
  return std::max(real, wall);
}

double RestartManager::WallSeconds() {
  return static_cast<double>(platform::WallClock::UtcNowTicks()) / platform::WallClock::TICKS_PER_SECOND;
}

void RestartManager::Restart() {
  TaskManager* manager = restartTasks.Get();
  if (IsRestarting()) {
    const double age = RestartAge();
    if (age < RESTART_STALE_SECONDS) {
      platform::Log::Info("#Kernel# A restart is already running");
      return;
    }
    platform::Log::Warning("#Kernel# The restart started " + std::to_string(static_cast<int64_t>(age)) +
                           " s ago never ended: starting it again");
    // manager cannot be null here, since IsRestarting returns true only with a graph.
    manager->StopTasks();
  }
  isMinimizedCheckDisabled = false;
  _isInactivityCheckDisabled = true;
  // Flag and stamps are set before the tasks start, so a trigger raised while they start sees a
  // young restart and is ignored.
  _restarting = true;
  _restartRealtime = platform::Time::RealtimeSinceStartup();
  _restartWallSeconds = WallSeconds();
  platform::Log::Info("#Kernel# Restarting");
  if (manager) manager->StartTasks();
}

void RestartManager::EnableRestart() {
  isMinimizedCheckDisabled = false;
  _isInactivityCheckDisabled = false;
  _lastTouchTime = Now();
}

void RestartManager::DisableRestart() {
  isMinimizedCheckDisabled = true;
  _isInactivityCheckDisabled = true;
}

void RestartManager::SetInactivityCheckDisabled(bool disabled) {
  _isInactivityCheckDisabled = disabled;
  // Without this, the time spent with the check off would count as idle time.
  if (!disabled) _lastTouchTime = Now();
}

void RestartManager::OnSyncError(const SyncErrorEvent&) {
  platform::Log::Error("Sync Error event received");
  Restart();
}

void RestartManager::OnApplicationPause(bool paused) {
  if (!_serverTime) return;
  const int64_t now = _serverTime->Time();
  if (paused) {
    _pauseTime = now;
    _hasPauseTime = true;
    return;
  }
  // Whole server seconds are compared with >=, so an absence of exactly the limit restarts. A
  // return with no recorded pause does not.
  if (!isMinimizedCheckDisabled && _hasPauseTime && _kernelSettings &&
      static_cast<double>(now - _pauseTime) >= _kernelSettings->maxMinimizedDuration) {
    platform::Log::Info("#Kernel# Back after " + std::to_string(now - _pauseTime) + " s away");
    Restart();
    return;
  }
  _lastTouchTime = Now();  // time away is not idle time
}

void RestartManager::OnFrame() {
  if (!_user || !_kernelSettings || _isInactivityCheckDisabled) return;
  const platform::InputSystem* input = Owner().GetEngine().FindModule<platform::InputSystem>();
  if (input) {
    for (const platform::PointerEvent& event : input->PointerEventsThisFrame()) {
      // A Move does not count as a touch here; a drag is covered by the IsPointerDown test below,
      // and its Up event restarts the count.
      if (event.pointerId == PRIMARY_POINTER && event.phase != platform::PointerPhase::Move) {
        _lastTouchTime = Now();
        return;
      }
    }
    if (input->IsPointerDown(PRIMARY_POINTER)) return;
  }
  // The touch time is left as it is, so a tutorial that outlasts the limit is followed by the idle
  // graph on the next frame.
  if (_user->isTutorialRunning) return;
  if (Now() - _lastTouchTime >= _kernelSettings->maxInactivityDuration) {
    // Switched off before the graph starts: a task that arms the check at once would otherwise be
    // overruled.
    _isInactivityCheckDisabled = true;
    platform::Log::Info("#Kernel# No touch for " + std::to_string(static_cast<int>(_kernelSettings->maxInactivityDuration)) +
                        " s: starting the idle graph");
    if (TaskManager* manager = inactivityTasks.Get()) manager->StartTasks();
  }
}

std::string RestartManager::LocalDayText() {
  // The offset is added before the date is cut off: 23:30 UTC with an offset of 7200 s is 01:30,
  // so the text names the next day.
  const int64_t local = platform::WallClock::UtcNowUnixSeconds() + platform::WallClock::LocalOffsetSeconds();
  const DateTime day = DateTime(platform::WallClock::UnixSecondsToTicks(local)).Date();
  char text[16];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
  return text;
}

void RestartManager::SendAwakeEventOncePerDay() {
  const std::string today = LocalDayText();
  platform::IPreferences& prefs = platform::Preferences::Current();
  if (today == prefs.GetString(LAST_AWAKE_KEY_DAY)) return;
  if (_analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<DesignEvent>("AWAKE", std::map<std::string, std::string>{},
                                                                std::vector<std::string>{}, 0.0f));
  // Stored without an analytics provider as well, so that day's event is not made up for later.
  prefs.SetString(LAST_AWAKE_KEY_DAY, today);
}

platform::Routine RestartManager::AwakeEvents() {
  for (;;) {
    // Waits before the first check, so a session shorter than the interval sends nothing, and a
    // new day is noticed up to one interval late.
    co_await platform::WaitSeconds(AWAKE_CHECK_INTERVAL);
    SendAwakeEventOncePerDay();
  }
}

}  // namespace framework
