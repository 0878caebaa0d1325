#pragma once
// The player's inbox as the dynamic data holds it now (none before a reply carries one):
// the message ids in the record's order or by expiry, the count, and one message by id.
// The system keeps no copy of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/records/ProgressRecords.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class IGameDynamicModel;

class CoreInBoxSystem : public platform::di::IInjectable {
 public:
  void Inject(platform::di::Container& container) override;

  // Subscribers use InBoxModel::SubscribeToClaimed; this does nothing.
  void SubscribeToMessageCount(const std::function<void(int32_t)>&) {}
  std::vector<std::string> GetMessagesIds() const;
  // By expiration, earliest first.
  std::vector<std::string> GetSortedMessagesIds() const;
  int32_t GetMessageCount() const;
  // Null, with an error line, for an id the inbox lacks; null without an inbox.
  const Message* GetMessage(const std::string& messageId) const;

  std::shared_ptr<InBoxModel> Model() const;

 private:
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
};

// Binds CoreInBoxSystem, single and eager.
class DIInboxSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIInboxSystemInstaller" known to content. Again is harmless.
void RegisterInboxComponents();

}  // namespace framework
