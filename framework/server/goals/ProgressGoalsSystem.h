#pragma once
// IProgressGoalsSystem over the call factory and the player profile, whose A/B-test tag
// goes with every goal and event report as "player_tag_1". Keeps no state.
#include <memory>
#include <string>

#include "framework/server/goals/IProgressGoalsSystem.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class CallFactory;
class UserModel;

class ProgressGoalsSystem : public IProgressGoalsSystem {
 public:
  using Dependencies = platform::di::Deps<CallFactory, UserModel>;
  ProgressGoalsSystem(std::shared_ptr<CallFactory> calls, std::shared_ptr<UserModel> profile)
      : _calls(std::move(calls)), _profile(std::move(profile)) {}

  void SendGoal(const std::string& goalId) override;
  void SendGoalWithExtraData(const std::string& goalId, const std::string& extraData, const std::string& tag2,
                             const std::string& tag3, const std::string& tag4, CallBase::Action onSuccess,
                             CallBase::Action onFail) override;
  void SendEventCompletedWithExtraData(const std::string& eventId, const std::string& extraData,
                                       const std::string& tag2, const std::string& tag3, const std::string& tag4,
                                       CallBase::Action onSuccess, CallBase::Action onFail) override;
  void SendAdViewed(double revenue, const std::string& extra_info) override;
  void SendNoAdsConverted() override;

 private:
  template <class C, class SetId>
  void SendReport(SetId setId, const std::string& extraData, const std::string& tag2, const std::string& tag3,
                  const std::string& tag4, CallBase::Action onSuccess, CallBase::Action onFail);

  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<UserModel> _profile;
};

// Binds IProgressGoalsSystem to ProgressGoalsSystem, single.
class ProgressGoalsDomainInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// The scene's installer: installs the domain installer into its container.
class ProgressGoalsModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "ProgressGoalsModuleInstaller" known to content. Again is harmless.
void RegisterProgressGoalsComponents();

}  // namespace framework
