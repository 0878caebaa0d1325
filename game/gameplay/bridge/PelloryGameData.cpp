/*
 * Ties the in-app product's fields to their data keys and binds the two game-data models as single
 * instances.
 */
#include "game/gameplay/bridge/PelloryGameData.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "platform/di/Container.h"

namespace game {

void PelloryInAppStaticModel::Describe(platform::serial::Fields<PelloryInAppStaticModel>& f) {
  f.Base<framework::InAppStaticModel>();
  // The key is spelled differently from the member, so renaming the member leaves the data format
  // alone, while changing the string does not.
  f("boosters_name", &PelloryInAppStaticModel::boostersName);
  f("boosters_amount", &PelloryInAppStaticModel::boostersAmount);
  f("managers", &PelloryInAppStaticModel::managers);
  f("infinite_lives_hours", &PelloryInAppStaticModel::infiniteLivesHours);
  f("tag_text", &PelloryInAppStaticModel::tagText);
}

void PelloryGameDataInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<PelloryGameStaticModel>().AsSingle().NonLazy();
  container.BindInterfacesAndSelfTo<framework::GameDynamicModel>().AsSingle().NonLazy();
}

}  // namespace game
