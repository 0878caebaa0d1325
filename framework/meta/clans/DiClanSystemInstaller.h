#pragma once
// Binds what the JSON facade needs of the clans wherever the server layer is: the member
// factory and the member converter (one shared instance, offered to the facade as a
// creation converter).
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DiClanSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DiClanSystemInstaller" known to content. Again is harmless.
void RegisterClanComponents();

}  // namespace framework
