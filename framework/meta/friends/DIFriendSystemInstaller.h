#pragma once
// Binds the friend system (single, eager) and the creators of its six calls.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIFriendSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIFriendSystemInstaller" known to content. Again is harmless.
void RegisterFriendComponents();

}  // namespace framework
