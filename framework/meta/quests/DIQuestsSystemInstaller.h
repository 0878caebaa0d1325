#pragma once
// Binds the quests: both registries, the quest and group factories, and QuestsSystem,
// single and eager (it follows every successful call from the start).
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIQuestsSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIQuestsSystemInstaller" known to content. Again is harmless.
void RegisterQuestComponents();

}  // namespace framework
