/*
 * Carries out the steps that task graphs are authored from. A step that needs a service fetches it
 * in Inject, after the Task base has done its own injection, and DoStart then does the work and
 * ends in Complete. Steps that have to wait start a routine from DoStart and call Complete as its
 * last act. A step whose service was not injected still completes, so a missing binding doesn't
 * hold up the graph.
 */
#include "framework/kernel/boot/KernelTasks.h"

#include <exception>

#include "framework/kernel/boot/BootComponents.h"
#include "framework/kernel/logging/Debug.h"
#include "framework/kernel/util/LanguageUtil.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"

namespace framework {
namespace {

// The field's own type picks the binding. When nothing resolves, the field keeps its value, so
// each DoStart tests for null.
template <class T>
void InjectInto(platform::di::Container& container, std::shared_ptr<T>& field) {
  if (auto injected = container.TryResolve<T>()) field = std::move(injected);
}

}  // namespace

void TaskEnableInactivityCheck::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _restartManager);
}

void TaskEnableInactivityCheck::DoStart() {
  // The setter takes a disabling flag, so false switches the check on.
  if (_restartManager) _restartManager->SetInactivityCheckDisabled(false);
  Complete();
}

void TaskEnterInitialScene::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _kernel);
}

void TaskEnterInitialScene::DoStart() {
  if (!_kernel || !_kernel->settings) {
    platform::Log::Error("#Kernel# " + ToString() + " has no kernel to enter the initial scene with");
    Complete();
    return;
  }
  StartRoutine(Enter());
}

platform::Routine TaskEnterInitialScene::Enter() {
  // Held by the routine itself, so the kernel stays alive across the waits below.
  std::shared_ptr<Kernel> kernel = _kernel;
  // Null for an unknown id. EnterScene then logs an error and starts nothing, so the second wait
  // ends at once and the step still completes.
  std::shared_ptr<SceneModel> scene = kernel->settings->GetSceneById(kernel->settings->initialSceneId);
  while (kernel->changingMainScene) co_await platform::WaitNextFrame();
  // With no change running, this call is neither refused by the lock nor replaces another change.
  // The kernel raises changingMainScene before the call returns, which is why the next loop can
  // wait on it straight away.
  kernel->EnterScene(scene, nullptr);
  while (kernel->changingMainScene) co_await platform::WaitNextFrame();
  Complete();
}

void TaskEnterScene::Describe(platform::serial::Fields<TaskEnterScene>& f) {
  // Adds the fields of the Task base; without it only this step's own fields would be described.
  f.Base<Task>();
  f("sceneId", &TaskEnterScene::sceneId);
  f("sceneName", &TaskEnterScene::sceneName);
}

void TaskEnterScene::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _kernel);
}

// A name that is set wins over the id: sceneName Level with sceneId 1 asks for Level. A name that
// isn't found does not fall back to the id.
void TaskEnterScene::DoStart() {
  if (_kernel && _kernel->settings) {
    const KernelSettings& settings = *_kernel->settings;
    // No such scene: the kernel is asked for none and logs it.
    _kernel->EnterScene(sceneName.empty() ? settings.GetSceneById(sceneId) : settings.GetSceneByName(sceneName),
                        nullptr);
  }
  Complete();
}

void TaskInitLocale::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _kernelSettings);
}

// With DE forced, a debug build gets "DE" and any other build the device's language. A forced
// value that has no listed name also falls back to the device.
std::string TaskInitLocale::ChooseLanguage(bool debugBuild, KernelSettings::LANGUAGE_CODE forced,
                                           const std::string& deviceLanguage) {
  if (debugBuild && forced != KernelSettings::LANGUAGE_CODE::DISABLED)
    if (const std::string_view* name = platform::serial::EnumToName(forced)) return std::string(*name);
  return LanguageUtil::GetLanguageCode(deviceLanguage);
}

void TaskInitLocale::Apply(KernelSettings::LANGUAGE_CODE forced, bool debugBuild, const std::string& deviceLanguage,
                           const std::function<void(const std::string&)>& logError) {
  try {
    const std::string language = ChooseLanguage(debugBuild, forced, deviceLanguage);
    // A false result is only logged and the culture step below still runs, whereas an exception
    // skips whatever is left.
    if (!platform::Localization::Shared().SetLanguage(language)) logError("Local localization loading failed");
    // Names compare without regard to case, so compare the cultures themselves.
    if (&platform::Culture::Current() == platform::Culture::Find(TURKISH_ID))
      platform::Culture::SetCurrent(ENGLISH_AMERICAN_ID);
  } catch (const std::exception& error) {
    logError(std::string("Local localization loading exception: ") + error.what());
  }
}

void TaskInitLocale::DoStart() {
  // Set before the work, so an attempt that failed to load its language counts as a run too.
  dontRunAgain = true;
  // Without settings nothing is forced and the device's language is used.
  Apply(_kernelSettings ? _kernelSettings->forcedLanguage : KernelSettings::LANGUAGE_CODE::DISABLED,
        Debug::isDebugBuild(), LanguageUtil::GetDeviceLanguage(), [](const std::string& line) { platform::Log::Error(line); });
  Complete();
}

void TaskRestart::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _restartManager);
}

void TaskRestart::DoStart() {
  if (_restartManager) _restartManager->Restart();
  Complete();
}

void TaskSetCrashlyticsUserID::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, userModel);
}

void TaskSetCrashlyticsUserID::DoStart() {
  // The id is read once, when the step starts; a later change to the user model doesn't reach the
  // reporter through this step.
  if (userModel) platform::sdk::CrashReporter::Shared().SetUserId(userModel->id_user);
  Complete();
}

void TaskStartKernel::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _kernel);
}

void TaskStartKernel::DoStart() {
  // Completes once the start-up routine is started, not when the boot graph is done.
  if (_kernel) _kernel->StartTasks();
  Complete();
}

void TaskStopKernel::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _kernel);
}

void TaskStopKernel::DoStart() {
  if (_kernel) _kernel->StopTasks();
  Complete();
}

void TaskStopWebCallEngine::Inject(platform::di::Container& container) {
  Task::Inject(container);
  InjectInto(container, _webEngine);
}

void TaskStopWebCallEngine::DoStart() { StartRoutine(StopWhenIdle()); }

platform::Routine TaskStopWebCallEngine::StopWhenIdle() {
  for (;;) {
    // The wait comes before the test, so the step takes at least one interval even when the engine
    // is already idle or was never injected.
    co_await platform::WaitSeconds(CHECK_INTERVAL);
    if (!_webEngine) break;
    if (_webEngine->IsLazy()) {
      _webEngine->Stop();
      break;
    }
  }
  Complete();
}

void TaskUnloadScene::Describe(platform::serial::Fields<TaskUnloadScene>& f) {
  f.Base<Task>();
  f("sceneName", &TaskUnloadScene::sceneName);
}

void TaskUnloadScene::DoStart() {
  if (!Owner().GetEngine().GetScene(sceneName)) {
    Complete();
    return;
  }
  StartRoutine(Unload());
}

// A null operation counts as finished: the loop is skipped and the step completes at once.
platform::Routine TaskUnloadScene::Unload() {
  std::shared_ptr<platform::SceneOperation> operation = Owner().GetEngine().UnloadSceneAsync(sceneName);
  // The headless engine keeps no unused assets and no managed heap: nothing to clean after.
  while (operation && !operation->IsDone()) co_await platform::WaitNextFrame();
  Complete();
}

void TaskWait::Describe(platform::serial::Fields<TaskWait>& f) {
  f.Base<Task>();
  f("secondsToWait", &TaskWait::secondsToWait);
}

void TaskWait::DoStart() { StartRoutine(Wait()); }

platform::Routine TaskWait::Wait() {
  co_await platform::WaitSeconds(secondsToWait);
  Complete();
}

void TaskSetSceneContext::Describe(platform::serial::Fields<TaskSetSceneContext>& f) {
  f.Base<Task>();
  f("sceneContext", &TaskSetSceneContext::sceneContext);
}

void TaskSetSceneContext::DoStart() {
  // Stays null when the reference is empty or the engine has no injection module. Null is still
  // passed on, so an earlier scene's container doesn't stay published.
  platform::di::Container* container = nullptr;
  if (platform::SceneObject* context = sceneContext.Get())
    if (auto* injection = Owner().GetEngine().FindModule<platform::di::EngineInjection>())
      container = injection->ContainerFor(*context);
  InjectionSystem::UpdateContext(container);
  Complete();
}

}  // namespace framework
