#pragma once
// Binds the clans: the clan and member factories, the member converter (one shared
// instance, offered to the JSON facade as a creation converter, so this installer goes
// wherever the facade is), the clan registry, the clan system and its eight calls.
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
