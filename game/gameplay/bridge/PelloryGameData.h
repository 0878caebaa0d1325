#pragma once
// The game's contributions to the framework's game data: its in-app product record, its
// static model over that record, and the installer that binds both game-data models.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace game {

class PelloryInAppStaticModel : public framework::InAppStaticModel {
 public:
  std::vector<std::string> boostersName;
  std::vector<int32_t> boostersAmount;
  std::vector<std::string> managers;
  int32_t infiniteLivesHours = 0;
  std::string tagText;  // localisation key of the offer's tag (sheet "UI"); empty: no tag

  static void Describe(platform::serial::Fields<PelloryInAppStaticModel>& f);
};

class PelloryGameStaticModel : public framework::GameStaticModel<PelloryInAppStaticModel> {
 public:
  using Interfaces = std::tuple<framework::IGameStaticModel>;
  static void Describe(platform::serial::Fields<PelloryGameStaticModel>& f) {
    f.Base<framework::GameStaticModel<PelloryInAppStaticModel>>();
  }
};

// Binds PelloryGameStaticModel and the framework's GameDynamicModel, each as itself and
// its interfaces, made when the container is built. It takes the place of the
// framework's own game-data installer in the core scene.
class PelloryGameDataInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace game
