#pragma once
// The text-script tutorial module: a set of tutorials of which at most one runs, only
// after Enable, never a completed one, and only when its conditions allow; tutorials
// whose conditions say they are no longer needed complete without running. When the
// running one ends the next is tried; when none starts the host hears that play resumes.
// Apart from the state-machine runner (modules::Core::Tutorial) by namespace.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Serial.h"

namespace modules::Morvane::Tutorial {

class TutorialController;

// The saved record; the host stores and loads it. Its list of completed ids is the
// progress service's own (shared), so completions after it was made show in it.
struct TutorialsPersistentData {
  std::map<std::string, int> tutorialsSteps;
  std::shared_ptr<std::vector<std::string>> completedTutorials = std::make_shared<std::vector<std::string>>();
};

class ITutorialProgressService {
 public:
  virtual ~ITutorialProgressService() = default;
  virtual void Complete(const std::string& id) = 0;
  virtual bool IsCompleted(const std::string& id) const = 0;
  // The service keeps the record's list itself (shared, not copied).
  virtual void LoadPersistentData(const TutorialsPersistentData& record) = 0;
  virtual TutorialsPersistentData GeneratePersistentData() const = 0;
};

class TutorialProgressService : public ITutorialProgressService {
 public:
  using Interfaces = std::tuple<ITutorialProgressService>;
  void Complete(const std::string& id) override;
  bool IsCompleted(const std::string& id) const override;
  void LoadPersistentData(const TutorialsPersistentData& record) override;
  TutorialsPersistentData GeneratePersistentData() const override;

 private:
  std::shared_ptr<std::vector<std::string>> _completedTutorials = std::make_shared<std::vector<std::string>>();
};

// Host ports and their do-nothing defaults.
class ITutorialControllerRepository {
 public:
  virtual ~ITutorialControllerRepository() = default;
  virtual std::vector<TutorialController*> GetTutorialControllers() const = 0;
};

class ITutorialEventsListener {
 public:
  virtual ~ITutorialEventsListener() = default;
  virtual void OnTutorialStarted(TutorialController& tutorial) = 0;
  virtual void OnTutorialAutocompleted(TutorialController& tutorial) = 0;
  virtual void OnTutorialFinished(TutorialController& tutorial) = 0;
  virtual void OnReturnToGameplay() = 0;
};

class DefaultTutorialEventsListener : public ITutorialEventsListener {
 public:
  using Interfaces = std::tuple<ITutorialEventsListener>;
  void OnTutorialStarted(TutorialController&) override {}
  void OnTutorialAutocompleted(TutorialController&) override {}
  void OnTutorialFinished(TutorialController&) override {}
  void OnReturnToGameplay() override {}
};

class ITutorialSettingsRepository {
 public:
  virtual ~ITutorialSettingsRepository() = default;
  virtual bool AreTutorialsDisabled() const = 0;
};

class DefaultTutorialSettingsRepository : public ITutorialSettingsRepository {
 public:
  using Interfaces = std::tuple<ITutorialSettingsRepository>;
  bool AreTutorialsDisabled() const override { return false; }
};

class ITutorialsSystem {
 public:
  virtual ~ITutorialsSystem() = default;
  virtual TutorialController* ActiveTutorial() const = 0;
  virtual bool IsAnyTutorialRunning() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void Enable() = 0;
  virtual bool TryStartTutorial(const std::vector<std::string>& ids) = 0;
  virtual bool TryStartTutorial(const std::string& id) = 0;
  virtual bool TryStartAnyTutorial() = 0;
  virtual void CompleteActiveTutorial() = 0;
};

class TutorialsSystem : public ITutorialsSystem, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<ITutorialsSystem>;
  using Dependencies =
      platform::di::Deps<ITutorialEventsListener, ITutorialProgressService, ITutorialSettingsRepository>;

  TutorialsSystem(std::shared_ptr<ITutorialEventsListener> eventsListener,
                  std::shared_ptr<ITutorialProgressService> progressService,
                  std::shared_ptr<ITutorialSettingsRepository> settingsRepository);

  // The repository is the scene's: taken when it is bound.
  void Inject(platform::di::Container& container) override;
  void InjectDependencies(std::shared_ptr<ITutorialControllerRepository> controllerRepository);

  TutorialController* ActiveTutorial() const override;
  bool IsAnyTutorialRunning() const override { return ActiveTutorial() != nullptr; }
  void Initialize() override;
  void Dispose() override;
  void Enable() override { _enabled = true; }
  bool TryStartTutorial(const std::vector<std::string>& ids) override;
  bool TryStartTutorial(const std::string& id) override;
  bool TryStartAnyTutorial() override;
  void CompleteActiveTutorial() override;

 private:
  TutorialController* Find(const std::string& id) const;

  std::shared_ptr<ITutorialControllerRepository> _controllerRepository;
  std::shared_ptr<ITutorialEventsListener> _eventsListener;
  std::shared_ptr<ITutorialProgressService> _progressService;
  std::shared_ptr<ITutorialSettingsRepository> _tutorialsSettingsRepository;
  std::vector<std::pair<std::string, platform::Ref<TutorialController>>> _controllers;
  platform::Ref<TutorialController> _activeTutorial;
  bool _enabled = false;
};

}  // namespace modules::Morvane::Tutorial

template <>
struct platform::serial::Converter<modules::Morvane::Tutorial::TutorialsPersistentData> {
  using Record = modules::Morvane::Tutorial::TutorialsPersistentData;
  static void Write(const Record& v, Json& out, WriteContext& context) {
    out = Json::object();
    out["tutorialsSteps"] = serial::Write(v.tutorialsSteps, context);
    out["completedTutorials"] =
        v.completedTutorials ? serial::Write(*v.completedTutorials, context) : Json::array();
  }
  static void Read(const Json& in, Record& v, ReadContext& context) {
    if (!in.is_object()) {
      context.Error("expected an object");
      return;
    }
    if (auto it = in.find("tutorialsSteps"); it != in.end())
      Converter<std::map<std::string, int>>::Read(*it, v.tutorialsSteps, context);
    if (auto it = in.find("completedTutorials"); it != in.end()) {
      auto list = std::make_shared<std::vector<std::string>>();
      Converter<std::vector<std::string>>::Read(*it, *list, context);
      v.completedTutorials = std::move(list);
    }
  }
  static void Reset(Record& v) { v = {}; }
};
