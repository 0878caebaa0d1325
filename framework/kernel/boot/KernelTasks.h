#pragma once
// The ready-made steps the start-up, scene-enter, restart and idle graphs are authored
// from. Each completes at once unless its comment says when.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/server/IWebCallEngine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/sdk/crash/CrashReporter.h"

namespace framework {

// Turns the restart manager's idle check on, counting idle time from now.
class TaskEnableInactivityCheck : public Task {
 public:
  std::shared_ptr<RestartManager> _restartManager;  // injected

  static void Describe(platform::serial::Fields<TaskEnableInactivityCheck>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Enters the kernel's initial scene once no other scene change runs; completes when that
// change has ended (the initial scene runs no enter tasks).
class TaskEnterInitialScene : public Task {
 public:
  std::shared_ptr<Kernel> _kernel;  // injected

  static void Describe(platform::serial::Fields<TaskEnterInitialScene>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  platform::Routine Enter();
};

// Asks the kernel for the scene named sceneName (by sceneId when the name is empty) and
// completes without waiting for the change.
class TaskEnterScene : public Task {
 public:
  int32_t sceneId = 0;
  std::string sceneName;
  std::shared_ptr<Kernel> _kernel;  // injected

  static void Describe(platform::serial::Fields<TaskEnterScene>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Switches the localisation to the forced language (development builds) or the device's,
// once per process; a failure is logged and the language stays as it was.
class TaskInitLocale : public Task {
 public:
  static constexpr const char* TURKISH_ID = "tr-TR";
  static constexpr const char* ENGLISH_AMERICAN_ID = "en-US";

  std::shared_ptr<KernelSettings> _kernelSettings;  // injected

  static void Describe(platform::serial::Fields<TaskInitLocale>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

  // The forced language's code when debugBuild and one is forced, else the device's.
  static std::string ChooseLanguage(bool debugBuild, KernelSettings::LANGUAGE_CODE forced,
                                    const std::string& deviceLanguage);
  // Sets the language (chosen for deviceLanguage) and, on a Turkish culture, American English formatting. Logs its
  // failures with `logError` and never throws.
  static void Apply(KernelSettings::LANGUAGE_CODE forced, bool debugBuild, const std::string& deviceLanguage,
                    const std::function<void(const std::string&)>& logError);

 protected:
  void DoStart() override;
};

// Runs the restart manager's restart graph.
class TaskRestart : public Task {
 public:
  std::shared_ptr<RestartManager> _restartManager;  // injected

  static void Describe(platform::serial::Fields<TaskRestart>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Hands the player's user id to the crash reporter, so its reports name the account.
class TaskSetCrashlyticsUserID : public Task {
 public:
  std::shared_ptr<UserModel> userModel;  // injected

  static void Describe(platform::serial::Fields<TaskSetCrashlyticsUserID>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Runs the kernel's start-up graph again, then the current scene's enter tasks.
class TaskStartKernel : public Task {
 public:
  std::shared_ptr<Kernel> _kernel;  // injected

  static void Describe(platform::serial::Fields<TaskStartKernel>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Stops the kernel's start-up and the current scene's task graphs.
class TaskStopKernel : public Task {
 public:
  std::shared_ptr<Kernel> _kernel;  // injected

  static void Describe(platform::serial::Fields<TaskStopKernel>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
};

// Waits, 0.1 s of game time at a time, until the call engine has nothing in flight or
// queued, then stops it and completes.
class TaskStopWebCallEngine : public Task {
 public:
  static constexpr float CHECK_INTERVAL = 0.1f;
  std::shared_ptr<IWebCallEngine> _webEngine;  // injected

  static void Describe(platform::serial::Fields<TaskStopWebCallEngine>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  platform::Routine StopWhenIdle();
};

// Unloads the scene named sceneName when it is loaded and completes when it is gone;
// completes at once when it is not loaded.
class TaskUnloadScene : public Task {
 public:
  std::string sceneName;

  static void Describe(platform::serial::Fields<TaskUnloadScene>& f);

 protected:
  void DoStart() override;

 private:
  platform::Routine Unload();
};

// Completes after secondsToWait of game time.
class TaskWait : public Task {
 public:
  float secondsToWait = 0;

  static void Describe(platform::serial::Fields<TaskWait>& f);

 protected:
  void DoStart() override;

 private:
  platform::Routine Wait();
};

// Publishes the container of the scene that sceneContext sits in through InjectionSystem
// (clears it when the field is empty).
class TaskSetSceneContext : public Task {
 public:
  platform::Ref<platform::SceneObject> sceneContext;

  static void Describe(platform::serial::Fields<TaskSetSceneContext>& f);

 protected:
  void DoStart() override;
};

}  // namespace framework
