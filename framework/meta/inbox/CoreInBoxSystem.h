#pragma once
// The player's inbox as the dynamic data holds it now (none before a reply carries one):
// the message ids in the record's order or by expiry, the count, and one message by id.
// The system keeps no copy of its own: the server's replies to its calls update the data.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/meta/inbox/IInBoxSystem.h"
#include "framework/records/ProgressRecords.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class CallFactory;
class IGameDynamicModel;

class CoreInBoxSystem : public IInBoxSystem, public platform::di::IInjectable {
 public:
  void Inject(platform::di::Container& container) override;

  void Refresh(std::function<void(CallInBoxRefresh&)> onOk, std::function<void(CallInBoxRefresh&)> onFail) override;
  void Delete(const std::string& messageId, std::function<void(CallInBoxDelete&)> onOk,
              std::function<void(CallInBoxDelete&)> onFail) override;
  void Claim(const std::string& messageId, std::function<void(CallInBoxClaim&)> onOk,
             std::function<void(CallInBoxClaim&)> onFail) override;
  // Subscribers use InBoxModel::SubscribeToClaimed; this does nothing.
  void SubscribeToMessageCount(const std::function<void(int32_t)>&) override {}
  std::vector<std::string> GetMessagesIds() const override;
  // By expiration, earliest first.
  std::vector<std::string> GetSortedMessagesIds() const;
  int32_t GetMessageCount() const override;
  // Null, with an error line, for an id the inbox lacks; null without an inbox.
  const Message* GetMessage(const std::string& messageId) const override;

  std::shared_ptr<InBoxModel> Model() const;

 private:
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<CallFactory> _calls;  // none without a server layer
};

// Binds CoreInBoxSystem and IInBoxSystem to one instance, made eagerly.
class DIInboxSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIInboxSystemInstaller" known to content. Again is harmless.
void RegisterInboxComponents();

}  // namespace framework
