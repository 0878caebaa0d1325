#pragma once
// The game's ranking installer: the framework's ranking controller over the game's
// ranking model, made when the container starts, as itself and as IRankingController.
// The framework's installer of the same name binds the settings it reads.
#include "framework/server/ranking/RankingController.h"
#include "framework/server/ranking/RankingModel.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace game {

using RankingController = framework::RankingController<framework::RankingModel>;

class DIRankingInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "Game.DIRankingInstaller" known to content. Again is harmless.
void RegisterRankingComponents();

}  // namespace game
