/*
 * Chooses which tutorial runs and remembers which are completed. Initialize collects the
 * controllers from the repository, Enable opens the gate, and the TryStart methods all end in the
 * one that takes a single id. CompleteActiveTutorial closes the running tutorial and tries the
 * rest in repository order. Listener calls tell the host about each change. The progress service
 * keeps the completed ids in a list that it shares with its saved records.
 */
#include "modules/guidance/tutorial/TutorialsSystem.h"

#include <algorithm>

#include "modules/guidance/tutorial/TutorialModuleController.h"
#include "platform/core/Log.h"

namespace modules::Morvane::Tutorial {

void TutorialProgressService::Complete(const std::string& id) {
  // The check keeps each id in the list once, however often it is completed.
  if (!IsCompleted(id)) _completedTutorials->push_back(id);
}

bool TutorialProgressService::IsCompleted(const std::string& id) const {
  return std::find(_completedTutorials->begin(), _completedTutorials->end(), id) != _completedTutorials->end();
}

void TutorialProgressService::LoadPersistentData(const TutorialsPersistentData& record) {
  // A record without a list gets a new empty one, because the other methods use the pointer
  // unchecked. The record's tutorialsSteps are not taken over.
  _completedTutorials = record.completedTutorials ? record.completedTutorials
                                                  : std::make_shared<std::vector<std::string>>();
}

TutorialsPersistentData TutorialProgressService::GeneratePersistentData() const {
  TutorialsPersistentData record;
  record.completedTutorials = _completedTutorials;
  return record;
}

TutorialsSystem::TutorialsSystem(std::shared_ptr<ITutorialEventsListener> eventsListener,
                                 std::shared_ptr<ITutorialProgressService> progressService,
                                 std::shared_ptr<ITutorialSettingsRepository> settingsRepository)
    : _eventsListener(std::move(eventsListener)),
      _progressService(std::move(progressService)),
      _tutorialsSettingsRepository(std::move(settingsRepository)) {}

void TutorialsSystem::Inject(platform::di::Container& container) {
  // A container without a repository leaves the pointer null, which Initialize reports.
  InjectDependencies(container.TryResolve<ITutorialControllerRepository>());
}

void TutorialsSystem::InjectDependencies(std::shared_ptr<ITutorialControllerRepository> controllerRepository) {
  _controllerRepository = std::move(controllerRepository);
}

TutorialController* TutorialsSystem::ActiveTutorial() const { return _activeTutorial.Get(); }

void TutorialsSystem::Initialize() {
  if (!_controllerRepository) {
    platform::Log::Error("TutorialsSystem: no tutorial repository is bound");
    return;
  }
  for (TutorialController* tutorial : _controllerRepository->GetTutorialControllers()) {
    // Runs before Id is read and before the controller joins the list.
    tutorial->Initialize();
    const std::string id = tutorial->Id();
    // Find answers the first of an id: a later namesake could never start.
    if (const TutorialController* first = Find(id))
      platform::Log::Warning("TutorialsSystem: tutorials '" + first->Owner().Name() + "' and '" +
                             tutorial->Owner().Name() + "' have the same id " + id + "; only the first can start");
    // Added after the Find above, which would otherwise find the tutorial itself. A namesake is
    // added too, so Dispose reaches it.
    _controllers.emplace_back(id, platform::Ref<TutorialController>(tutorial));
  }
}

void TutorialsSystem::Dispose() {
  for (auto& [id, tutorial] : _controllers)
    if (TutorialController* t = tutorial.Get()) t->Dispose();
  _controllers.clear();
}

TutorialController* TutorialsSystem::Find(const std::string& id) const {
  // The first match decides: if its controller is gone the answer is null, even when a later entry
  // has the same id.
  for (const auto& [key, tutorial] : _controllers)
    if (key == id) return tutorial.Get();
  return nullptr;
}

bool TutorialsSystem::TryStartTutorial(const std::string& id) {
  if (!_enabled || IsAnyTutorialRunning() || _tutorialsSettingsRepository->AreTutorialsDisabled()) return false;
  // This pass covers all controllers, not just the one asked for, so a call that starts nothing
  // can still complete others.
  for (auto& [key, ref] : _controllers) {
    TutorialController* tutorial = ref.Get();
    if (tutorial && !tutorial->IsCompleted() && tutorial->ShouldBeCompleted()) {
      tutorial->Complete();
      _eventsListener->OnTutorialAutocompleted(*tutorial);
    }
  }
  if (_progressService->IsCompleted(id)) return false;
  TutorialController* tutorial = Find(id);
  if (!tutorial) {
    platform::Log::Error("Trying to start tutorial with id: " + id + ", but no tutorial was found with this name");
    return false;
  }
  if (!tutorial->ShouldStart()) return false;
  // Set before the listener and StartTutorial run, so a start attempted from either is refused and
  // a tutorial that ends at once can be completed.
  _activeTutorial = tutorial;
  _eventsListener->OnTutorialStarted(*tutorial);
  tutorial->StartTutorial();
  return true;
}

bool TutorialsSystem::TryStartTutorial(const std::vector<std::string>& ids) {
  // The order of the ids is their priority: the first that can start wins and the rest are not
  // tried.
  for (const std::string& id : ids)
    if (TryStartTutorial(id)) return true;
  return false;
}

bool TutorialsSystem::TryStartAnyTutorial() {
  std::vector<std::string> ids;
  ids.reserve(_controllers.size());
  for (const auto& entry : _controllers) ids.push_back(entry.first);
  return TryStartTutorial(ids);
}

void TutorialsSystem::CompleteActiveTutorial() {
  TutorialController* tutorial = _activeTutorial.Get();
  if (!tutorial) {
    platform::Log::Warning("TutorialsSystem: CompleteActiveTutorial with no tutorial running");
    return;
  }
  tutorial->Complete();
  // Cleared before the next start is tried, which would be refused while a tutorial counts as
  // running. The local pointer still serves the listener.
  _activeTutorial = nullptr;
  _eventsListener->OnTutorialFinished(*tutorial);
  if (!TryStartAnyTutorial()) _eventsListener->OnReturnToGameplay();
}

}  // namespace modules::Morvane::Tutorial
