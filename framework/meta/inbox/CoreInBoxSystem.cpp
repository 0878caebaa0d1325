/*
 * Sends the inbox calls through SendCallAnswering and answers questions about messages from the
 * InBoxModel that the dynamic model holds. Inject has to run first, since it supplies both
 * sources. The getters look the model up again at each call, and a missing one reads as an empty
 * inbox.
 */
#include "framework/meta/inbox/CoreInBoxSystem.h"

#include <algorithm>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/catalogue/InBoxCalls.h"
#include "framework/server/engine/SendCall.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void CoreInBoxSystem::Inject(platform::di::Container& container) {
  _dynamicModel = container.Resolve<IGameDynamicModel>();
  _calls = container.TryResolve<CallFactory>();
}

void CoreInBoxSystem::Refresh(std::function<void(CallInBoxRefresh&)> onOk,
                              std::function<void(CallInBoxRefresh&)> onFail) {
  SendCallAnswering<CallInBoxRefresh>(
      _calls.get(), [](CallInBoxRefresh&) {}, std::move(onOk), std::move(onFail));
}

void CoreInBoxSystem::Delete(const std::string& messageId, std::function<void(CallInBoxDelete&)> onOk,
                             std::function<void(CallInBoxDelete&)> onFail) {
  // The lambda refers to the caller's messageId instead of copying it, so it has to run before
  // Delete returns. The same holds for Claim.
  SendCallAnswering<CallInBoxDelete>(
      _calls.get(), [&](CallInBoxDelete& call) { call.MessageId(messageId); }, std::move(onOk), std::move(onFail));
}

void CoreInBoxSystem::Claim(const std::string& messageId, std::function<void(CallInBoxClaim&)> onOk,
                            std::function<void(CallInBoxClaim&)> onFail) {
  SendCallAnswering<CallInBoxClaim>(
      _calls.get(), [&](CallInBoxClaim& call) { call.MessageId(messageId); }, std::move(onOk), std::move(onFail));
}

std::shared_ptr<InBoxModel> CoreInBoxSystem::Model() const {
  return _dynamicModel ? _dynamicModel->GetInbox() : nullptr;
}

std::vector<std::string> CoreInBoxSystem::GetMessagesIds() const {
  std::vector<std::string> ids;
  const auto inbox = Model();
  if (!inbox) return ids;
  ids.reserve(inbox->messages.size());
  for (const auto& [id, message] : inbox->messages) ids.push_back(id);
  return ids;
}

std::vector<std::string> CoreInBoxSystem::GetSortedMessagesIds() const {
  std::vector<std::string> ids;
  const auto inbox = Model();
  if (!inbox) return ids;
  // Sorts pointers to the keys rather than copies; they stay valid because inbox keeps the model
  // alive and the messages are not changed here. Equal expirations keep the order of messages: 30,
  // 10, 10 for a, b, c gives b, c, a.
  std::vector<std::pair<int64_t, const std::string*>> byExpiry;
  byExpiry.reserve(inbox->messages.size());
  for (const auto& [id, message] : inbox->messages) byExpiry.emplace_back(message.expiration, &id);
  std::stable_sort(byExpiry.begin(), byExpiry.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ids.reserve(byExpiry.size());
  for (const auto& [expiration, id] : byExpiry) ids.push_back(*id);
  return ids;
}

int32_t CoreInBoxSystem::GetMessageCount() const {
  const auto inbox = Model();
  return inbox ? inbox->message_count.Value() : 0;
}

// The pointer leads into the model and does not keep it alive, so it must not be used after the
// message or the model is gone. A missing inbox gives null silently, an unknown id also logs an
// error.
const Message* CoreInBoxSystem::GetMessage(const std::string& messageId) const {
  const auto inbox = Model();
  if (!inbox) return nullptr;
  auto found = inbox->messages.find(messageId);
  if (found == inbox->messages.end()) {
    platform::Log::Error("#InBox# The InBoxModel does not contains a message with key: " + messageId);
    return nullptr;
  }
  return &found->second;
}

void DIInboxSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<CoreInBoxSystem, IInBoxSystem>().AsSingle().NonLazy();
}

// The type is registered when this is called, not by a static initializer, so it has to run before
// the name is needed.
void RegisterInboxComponents() {
  platform::ComponentRegistry::Register<DIInboxSystemInstaller>("DIInboxSystemInstaller");
}

}  // namespace framework
