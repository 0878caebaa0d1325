/*
 * Keeps a local copy of the player's achievement list and sends unlocks and progress to the
 * sign-in service. Queries answer from that copy, so they give none, 0 or false until a load has
 * succeeded. A successful send posts an event and then reloads the list. Replies reach the system
 * through weak pointers, so one that arrives after its destruction is dropped; for this the system
 * must be owned by a shared_ptr.
 */
#include "framework/services/social/AchievementSystem.h"

#include "framework/kernel/bus/IMessageBus.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/Serial.h"

namespace framework {

PlatformAchievementSystem::PlatformAchievementSystem(std::shared_ptr<IAchievementsContainer> container,
                                                     std::shared_ptr<IMessageBus> bus)
    : _container(std::move(container)), _messageBus(std::move(bus)), _service(&platform::sdk::PlatformSignIn::Shared()) {}

// One empty string covers a signed-out player, an empty id, a null container and an unmapped id,
// so callers need a single check.
std::string PlatformAchievementSystem::NativeId(const std::string& id) const {
  if (!_service->IsAuthenticated() || id.empty() || !_container) return {};
  return _container->GetAchivementNativeId(id);
}

// onSuccess runs only once a new list is stored. When signed out or when the load fails it is
// dropped without notice.
void PlatformAchievementSystem::RefreshAchievements(std::function<void()> onSuccess) {
  if (!_service->IsAuthenticated()) return;
  std::weak_ptr<PlatformAchievementSystem> weak = weak_from_this();
  _service->LoadAchievements(
      [weak, onSuccess](std::optional<std::vector<platform::sdk::PlatformAchievement>> list) {
        auto self = weak.lock();
        // A failed load leaves the earlier list in place.
        if (!self || !list) return;
        // Must come before onSuccess, which may read the new progress.
        self->_achievements = std::move(list);
        if (onSuccess) onSuccess();
      });
}

// Returns a copy, so the result stays valid when a reload replaces the list.
std::optional<platform::sdk::PlatformAchievement> PlatformAchievementSystem::FindAchievement(const std::string& id) const {
  const std::string native = NativeId(id);
  if (native.empty() || !_achievements) return std::nullopt;
  for (const auto& achievement : *_achievements)
    if (achievement.id == native) return achievement;
  return std::nullopt;
}

bool PlatformAchievementSystem::IsUnlocked(const std::string& id) const {
  const auto achievement = FindAchievement(id);
  return achievement && achievement->completed;
}

double PlatformAchievementSystem::GetProgress(const std::string& id) const {
  const auto achievement = FindAchievement(id);
  return achievement ? achievement->percentCompleted : 0;
}

// True means the request was passed to the service, not that it was accepted; acceptance shows in
// the event.
bool PlatformAchievementSystem::Unlock(const std::string& id) {
  const std::string native = NativeId(id);
  if (native.empty()) return false;
  std::weak_ptr<PlatformAchievementSystem> weak = weak_from_this();
  _service->ReportProgress(native, 100, [weak, id, native](bool success) {
    auto self = weak.lock();
    if (!self || !success) return;
    // Posted before the reload, so a handler that queries the system may still see the old state.
    if (self->_messageBus) self->_messageBus->Notify(social::AchievementUnlockedEvent(id, native));
    self->RefreshAchievements(nullptr);
  });
  return true;
}

bool PlatformAchievementSystem::AddProgress(const std::string& id, int progressDelta) {
  const std::string native = NativeId(id);
  if (native.empty()) return false;
  std::weak_ptr<PlatformAchievementSystem> weak = weak_from_this();
  SendProgress(native, progressDelta, [weak, id, native, progressDelta](bool success) {
    auto self = weak.lock();
    if (!self || !success) return;
    if (self->_messageBus)
      self->_messageBus->Notify(social::AchievementProgressUpdatedEvent(id, native, progressDelta));
    // The total is known only after the reload. With 10 steps, increments of 4 and 6 load as 40
    // and then 100, and the second calls Unlock. The reload after Unlock has no callback, so the
    // chain ends there.
    self->RefreshAchievements([weak, id] {
      // Locked anew, because holding self in the callback would keep the system alive while the
      // load is pending.
      auto again = weak.lock();
      if (again && again->GetProgress(id) >= 100) again->Unlock(id);
    });
  });
  return true;
}

void AndroidAchievementSystem::SendProgress(const std::string& nativeId, int progressDelta, std::function<void(bool)> done) {
  Service().IncrementAchievement(nativeId, progressDelta, std::move(done));
}

void iOSAchievementSystem::SendProgress(const std::string& nativeId, int progressDelta, std::function<void(bool)> done) {
  Service().ReportProgress(nativeId, progressDelta, std::move(done));
}

// Names are matched exactly; another name gives an empty string, which makes Unlock and
// AddProgress return false.
std::string AndroidAchievementsContainer::GetAchivementNativeId(const std::string& name) const {
  return name == "ACHIEVEMENT_01" ? "<GPGS static variable reference here>" : std::string();
}

std::string iOSAchievementsContainer::GetAchivementNativeId(const std::string& name) const {
  return name == "ACHIEVEMENT_01" ? "<AppStore Achievement Code here>" : std::string();
}

// The id map is left to the subclass hook, so a game can supply its own without changing how the
// system is bound.
void DiAchievementSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<AndroidAchievementSystem>().AsSingle();
  InstallAndroidContainer(container);
}

void DiAchievementSystemInstaller::InstalliOSystem(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<iOSAchievementSystem>().AsSingle();
  InstalliOSContainer(container);
}

void DiAchievementSystemInstallerExampe::InstallAndroidContainer(platform::di::Container& container) {
  container.Bind<IAchievementsContainer>().To<AndroidAchievementsContainer>().AsSingle();
}

void DiAchievementSystemInstallerExampe::InstalliOSContainer(platform::di::Container& container) {
  container.Bind<IAchievementsContainer>().To<iOSAchievementsContainer>().AsSingle();
}

void RegisterAchievementComponents() {
  platform::ComponentRegistry::Register<DiAchievementSystemInstallerExampe>("DiAchievementSystemInstallerExampe");
}

}  // namespace framework
