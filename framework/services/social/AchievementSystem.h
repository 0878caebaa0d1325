#pragma once
// The player's achievements on the platform's game service. The game names achievements
// by its own ids; the host's IAchievementsContainer maps them to the platform's. Every
// operation needs a signed-in player and a mapped id, else it answers false, 0 or none and
// sends nothing. Accepted unlocks and progress are posted on the bus and reload the list;
// progress that reaches 100 % unlocks. The Android system counts progress in increments of
// the achievement's steps; the iOS one reports the delta itself as the percentage.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kernel/bus/Handler.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/sdk/signin/PlatformSignIn.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IMessageBus;

// The bus events of achievements, apart from the analytics record of the same name.
namespace social {

struct AchievementEvent : IMessageBusEvent {
  AchievementEvent() = default;
  AchievementEvent(std::string id, std::string nativeId) : Id(std::move(id)), NativeId(std::move(nativeId)) {}
  std::string Id;
  std::string NativeId;
};

struct AchievementUnlockedEvent : AchievementEvent {
  using AchievementEvent::AchievementEvent;
};

struct AchievementProgressUpdatedEvent : AchievementEvent {
  AchievementProgressUpdatedEvent() = default;
  AchievementProgressUpdatedEvent(std::string id, std::string nativeId, int progressDelta)
      : AchievementEvent(std::move(id), std::move(nativeId)), ProgressDelta(progressDelta) {}
  int ProgressDelta = 0;
};

}  // namespace social

class IAchievementsContainer {
 public:
  virtual ~IAchievementsContainer() = default;
  // Empty when the id is not mapped.
  virtual std::string GetAchivementNativeId(const std::string& name) const = 0;
};

class IAchievementSystem : public platform::di::IInitializable {
 public:
  virtual bool IsUnlocked(const std::string& id) const = 0;
  virtual bool Unlock(const std::string& id) = 0;
  virtual bool AddProgress(const std::string& id, int progressDelta) = 0;
  virtual double GetProgress(const std::string& id) const = 0;
  virtual std::optional<platform::sdk::PlatformAchievement> FindAchievement(const std::string& id) const = 0;
};

// The body both platforms share; they differ in how progress is sent.
class PlatformAchievementSystem : public IAchievementSystem,
                                  public std::enable_shared_from_this<PlatformAchievementSystem> {
 public:
  PlatformAchievementSystem(std::shared_ptr<IAchievementsContainer> container, std::shared_ptr<IMessageBus> bus);

  void Initialize() override { RefreshAchievements(nullptr); }
  bool IsUnlocked(const std::string& id) const override;
  bool Unlock(const std::string& id) override;
  bool AddProgress(const std::string& id, int progressDelta) override;
  double GetProgress(const std::string& id) const override;
  std::optional<platform::sdk::PlatformAchievement> FindAchievement(const std::string& id) const override;

  void RefreshAchievements(std::function<void()> onSuccess);
  // The service the system talks to; the process's own unless a test sets another.
  void SetService(platform::sdk::PlatformSignIn& service) { _service = &service; }

 protected:
  virtual void SendProgress(const std::string& nativeId, int progressDelta, std::function<void(bool)> done) = 0;
  platform::sdk::PlatformSignIn& Service() const { return *_service; }

 private:
  // The native id of a usable request, or empty.
  std::string NativeId(const std::string& id) const;

  std::shared_ptr<IAchievementsContainer> _container;
  std::shared_ptr<IMessageBus> _messageBus;
  std::optional<std::vector<platform::sdk::PlatformAchievement>> _achievements;
  platform::sdk::PlatformSignIn* _service;
};

class AndroidAchievementSystem : public PlatformAchievementSystem {
 public:
  using Dependencies = platform::di::Deps<IAchievementsContainer, IMessageBus>;
  using Interfaces = std::tuple<IAchievementSystem>;
  using PlatformAchievementSystem::PlatformAchievementSystem;

 protected:
  void SendProgress(const std::string& nativeId, int progressDelta, std::function<void(bool)> done) override;
};

class iOSAchievementSystem : public PlatformAchievementSystem {
 public:
  using Dependencies = platform::di::Deps<IAchievementsContainer, IMessageBus>;
  using Interfaces = std::tuple<IAchievementSystem>;
  using PlatformAchievementSystem::PlatformAchievementSystem;

 protected:
  void SendProgress(const std::string& nativeId, int progressDelta, std::function<void(bool)> done) override;
};

// Sample maps with placeholders in place of a real game's native ids.
class AndroidAchievementsContainer : public IAchievementsContainer {
 public:
  std::string GetAchivementNativeId(const std::string& name) const override;
};

class iOSAchievementsContainer : public IAchievementsContainer {
 public:
  std::string GetAchivementNativeId(const std::string& name) const override;
};

// Binds the Android system, then the host's container.
class DiAchievementSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
  virtual void InstallAndroidContainer(platform::di::Container& container) = 0;
  virtual void InstalliOSContainer(platform::di::Container& container) = 0;

 protected:
  void InstalliOSystem(platform::di::Container& container);
};

class DiAchievementSystemInstallerExampe : public DiAchievementSystemInstaller {
 public:
  static void Describe(platform::serial::Fields<DiAchievementSystemInstallerExampe>&) {}
  void InstallAndroidContainer(platform::di::Container& container) override;
  void InstalliOSContainer(platform::di::Container& container) override;
};

// Makes the sample installer known to content. Again is harmless.
void RegisterAchievementComponents();

}  // namespace framework
