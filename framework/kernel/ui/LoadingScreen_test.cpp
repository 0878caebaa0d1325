/*
 * Plays a loading screen through two shows and a hide, with a counter standing in for the kernel.
 * It follows the order a real screen needs: bind, inject, initialize, then show, with a step to
 * let each sequence play.
 */
#include "framework/kernel/ui/LoadingScreen.h"

#include <gtest/gtest.h>

#include "framework/kernel/ui/MenuTestSupport.h"
#include "platform/di/Container.h"
#include "platform/ui/Slider.h"

namespace framework::Game::UI {
namespace {

// Counts the reports, so the test can tell one report per show from none or several.
struct CountingKernel : platform::Component, ILoadingScreenListener {
  int shown = 0;
  void MarksLoadingScreenAsShown() override { ++shown; }
};

using LoadingScreenTest = testing::MenuTest;

TEST_F(LoadingScreenTest, AShowReleasesTheKernelAsItPlaysAndStartsTheBarAtZero) {
  auto& kernel = Make("Kernel").AddComponent<CountingKernel>();
  platform::di::Container container;
  container.Bind<ILoadingScreenListener>().FromInstance(&kernel);
  LoadingScreen& screen = MakeMenu<DefaultLoadingScreen>("Loading", nullptr);
  platform::SceneObject& bar = MakeRect("Bar", screen.Owner(), 0, 0, 800, 40);
  screen._progressBar = &bar.AddComponent<platform::ui::Slider>();
  container.Inject(screen);
  screen.Initialize();
  // Initialize takes an active object as visible, and Show would then only warn; hiding first
  // makes the show below count.
  screen.HideInstantly();
  auto& group = *screen.Owner().GetComponent<platform::ui::CanvasGroup>();
  EXPECT_FLOAT_EQ(group.alpha, 0) << "an instant hide makes it transparent";
  screen.Owner().SetActive(false);

  screen.SetProgress(0.7f);
  screen.Show();
  // Show has only built the sequence; its callbacks, PostShow among them, wait for the step.
  EXPECT_EQ(kernel.shown, 0);
  Step();
  EXPECT_EQ(kernel.shown, 1) << "in the frame its sequence played";
  EXPECT_FLOAT_EQ(screen.Progress(), 0);
  EXPECT_TRUE(screen.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(group.alpha, 1);
  screen.AddProgress(0.25f);
  // 0.25 + 2 would be 2.25, which the slider holds at its top of 1.
  screen.AddProgress(2);
  EXPECT_FLOAT_EQ(screen.Progress(), 1) << "the bar keeps its range";
  screen.Hide();
  Step();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.blocksRaycasts);
  screen.Show();
  Step();
  EXPECT_FLOAT_EQ(screen.Progress(), 0) << "from 0 on each show";
  EXPECT_EQ(kernel.shown, 2);
}

}  // namespace
}  // namespace framework::Game::UI
