// Both ranking installers together: the settings asset and the game's controller, empty
// at start-up.
#include "game/meta/ranking/DIRankingInstaller.h"

#include <gtest/gtest.h>

#include "framework/server/ranking/DIRankingInstaller.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/ResourceLoading.h"

namespace game {
namespace {

class RankingInstallers : public framework::testing::ServerFixture {
 protected:
  // The installer members below are made before this body runs, so it can already fill in their
  // settings.
  RankingInstallers() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    frameworkInstaller.settings.asset = platform::Resources::Load<framework::RankingSettings>("Settings/RankingSettings");
    frameworkInstaller.settings.path = "Settings/RankingSettings";
    // Captures this, so the installers are read when the container calls the lambda, with the
    // settings as they stand then.
    extraInstallers = [this](platform::di::Container& c) {
      frameworkInstaller.InstallBindings(c);
      gameInstaller.InstallBindings(c);
    };
  }
  framework::DIRankingInstaller& frameworkInstaller = Make("Ranking").AddComponent<framework::DIRankingInstaller>();
  DIRankingInstaller& gameInstaller = Make("GameRanking").AddComponent<DIRankingInstaller>();
};

TEST_F(RankingInstallers, BindTheSettingsAssetAndOneControllerThatStartsEmpty) {
  ASSERT_TRUE(frameworkInstaller.settings);
  EXPECT_EQ(Container().Resolve<framework::RankingSettings>()->expirationDuration, 1800.0f);
  auto controller = Container().Resolve<framework::IRankingController>();
  // The two bindings hand out pointers of different types; casting the concrete controller to its
  // interface lets one address comparison prove that both lead to one object.
  EXPECT_EQ(controller.get(), static_cast<framework::IRankingController*>(Container().Resolve<RankingController>().get()));
  EXPECT_EQ(controller->GetRanking("weekly"), nullptr);
  // A ranking that holds no data counts as expired.
  EXPECT_TRUE(controller->IsRankingExpired("weekly"));
}

}  // namespace
}  // namespace game
