#pragma once
// Binds the buses in the project container: one shared MessageBus under its own type and
// IMessageBus, and IMessageBusGlobalSubscriber to one MessageBusController built on that
// same MessageBus as its local bus. Both are made when the container initializes and
// disposed when it is torn down.
#include "platform/di/Installer.h"

namespace framework {

class DIMessageBusInstaller final : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
