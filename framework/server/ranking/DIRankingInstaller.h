#pragma once
// The framework's ranking installer: binds the RankingSettings asset it is given (its
// defaults when none). The game binds its controller in its own installer.
#include "framework/server/ranking/RankingSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace framework {

class DIRankingInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<RankingSettings> settings;

  static void Describe(platform::serial::Fields<DIRankingInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIRankingInstaller" known to content. Again is harmless.
void RegisterRankingComponents();

}  // namespace framework
