#pragma once
// The telemetry queue's start-up steps, and the framework's default context provider.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/tasks/Task.h"
#include "framework/services/telemetry/IBiGameEventModelProvider.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IBiGameEventSystem;
class BiGameEventUseCases;
class IGameDynamicModel;
class UserModel;

// Switches the queue's timed send on.
class TaskEnableBiGameEventAutoSend : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskEnableBiGameEventAutoSend>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<IBiGameEventSystem> _system;
};

// Queues "session_start" and sends, unless "NUM_SESSIONS" is what this step saw last in
// this process (a restart of the framework).
class TaskSendBiGameEventSessionStart : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskSendBiGameEventSessionStart>& f);
  void Inject(platform::di::Container& container) override;
  static void ResetForTests() { _lastSessions = 0; }

 protected:
  void DoStart() override;

 private:
  static int32_t _lastSessions;
  std::shared_ptr<IBiGameEventSystem> _system;
  std::shared_ptr<BiGameEventUseCases> _useCases;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
};

// The framework's context: goal "CORE_GOAL", one sub-goal, the player's first tag and
// resources, no unique records.
class CoreBiGameEventProvider : public IBiGameEventModelProvider {
 public:
  explicit CoreBiGameEventProvider(std::shared_ptr<UserModel> user) : _user(std::move(user)) {}

  std::string GetCurrentGoal() override { return "CORE_GOAL"; }
  std::vector<std::string> GetCurrentSubGoals() override { return {"CORE_SUB_GOAL"}; }
  bool GetNoAds() override { return false; }
  int32_t GetAdsViewed() override { return 0; }
  std::vector<std::string> GetPlayerTags() override;
  int32_t GetVariant() override { return 0; }
  std::map<std::string, double> GetCurrentResources() override;
  BiGameEventModel CreateEventModelBase() override;
  bool ShouldStoreUniqueEvent(const std::string&) override { return false; }

 private:
  std::shared_ptr<UserModel> _user;
};

// Installs a CoreBiGameEventProvider on the queue.
class TaskSetBiGameEventDataProvider : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskSetBiGameEventDataProvider>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<IBiGameEventSystem> _system;
  std::shared_ptr<UserModel> _user;
};

}  // namespace framework
