/*
 * Turns each milestone into one call object made by the call factory, fills in its parameters and
 * sends it. Goal and event reports share one template path, which differs only in the call type
 * and the id parameter. Ad views and the no-ads conversion build their calls directly and pass no
 * handlers. The installers at the end make the system available through its interface.
 */
#include "framework/server/goals/ProgressGoalsSystem.h"

#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/goals/ProgressGoalCalls.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

// C is the call class and SetId writes the one parameter that differs between them. The id goes in
// first, then the extra data and tags that are not empty; the call's own Call adds the session and
// app version last.
template <class C, class SetId>
void ProgressGoalsSystem::SendReport(SetId setId, const std::string& extraData, const std::string& tag2,
                                     const std::string& tag3, const std::string& tag4, CallBase::Action onSuccess,
                                     CallBase::Action onFail) {
  std::shared_ptr<C> call = _calls->Create<C>();
  // Neither handler runs on this path.
  if (!call) return;  // the factory logged the missing creator
  setId(*call);
  if (!extraData.empty()) call->ExtraData(extraData);
  // Without a profile the tag is empty and is left out like the others. With test "shop" and
  // variant "B" it is "shop/B".
  const std::string tag1 = _profile ? _profile->player_tag_1() : std::string();
  if (!tag1.empty()) call->PlayerTag1(tag1);
  if (!tag2.empty()) call->PlayerTag2(tag2);
  if (!tag3.empty()) call->PlayerTag3(tag3);
  if (!tag4.empty()) call->PlayerTag4(tag4);
  call->Call(std::move(onSuccess), std::move(onFail));
}

void ProgressGoalsSystem::SendGoal(const std::string& goalId) {
  SendGoalWithExtraData(goalId, "", "", "", "", nullptr, nullptr);
}

void ProgressGoalsSystem::SendGoalWithExtraData(const std::string& goalId, const std::string& extraData,
                                                const std::string& tag2, const std::string& tag3,
                                                const std::string& tag4, CallBase::Action onSuccess,
                                                CallBase::Action onFail) {
  // The lambda holds goalId by reference, which is enough because SendReport runs it before
  // returning and does not keep it.
  SendReport<CallProgressGoalReached>([&](CallProgressGoalReached& c) { c.Goal(goalId); }, extraData, tag2, tag3,
                                      tag4, std::move(onSuccess), std::move(onFail));
}

void ProgressGoalsSystem::SendEventCompletedWithExtraData(const std::string& eventId, const std::string& extraData,
                                                          const std::string& tag2, const std::string& tag3,
                                                          const std::string& tag4, CallBase::Action onSuccess,
                                                          CallBase::Action onFail) {
  SendReport<CallEventGoalCompleted>([&](CallEventGoalCompleted& c) { c.Event(eventId); }, extraData, tag2, tag3,
                                     tag4, std::move(onSuccess), std::move(onFail));
}

void ProgressGoalsSystem::SendAdViewed(double revenue, const std::string& extra_info) {
  std::shared_ptr<CallAdViewed> call = _calls->Create<CallAdViewed>();
  if (!call) return;
  call->Revenue(revenue);
  // Sent even when empty, unlike the optional tags of the goal reports.
  call->ExtraInfo(extra_info);
  call->Call(nullptr, nullptr);
}

void ProgressGoalsSystem::SendNoAdsConverted() {
  std::shared_ptr<CallNoAdsConverted> call = _calls->Create<CallNoAdsConverted>();
  if (call) call->Call(nullptr, nullptr);
}

void ProgressGoalsDomainInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IProgressGoalsSystem>().To<ProgressGoalsSystem>().AsSingle();
}

// The domain installer holds no state, so a local one that lasts for this call is enough.
void ProgressGoalsModuleInstaller::InstallBindings(platform::di::Container& container) {
  ProgressGoalsDomainInstaller domain;
  domain.InstallBindings(container);
}

void RegisterProgressGoalsComponents() {
  platform::ComponentRegistry::Register<ProgressGoalsModuleInstaller>("ProgressGoalsModuleInstaller");
}

}  // namespace framework
