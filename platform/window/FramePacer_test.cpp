#include "platform/window/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

// A clock that moves only by the work the test says a frame took and by the pacer's sleeps.
struct FakeClock {
  double now = 100;
  std::vector<double> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; }, [this](double s) { sleeps.push_back(s), now += s; });
  }
};

TEST(FramePacer, SleepsWhatIsLeftOfEachFrame) {
  FakeClock clock;
  FramePacer pacer = clock.Pacer();
  EXPECT_EQ(pacer.NextFrame(50), 0.0);
  for (double work : {0.005, 0.015, 0.0}) {
    clock.now += work;
    EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-9);
    EXPECT_NEAR(clock.sleeps.back(), 0.02 - work, 1e-9);
  }
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithABurst) {
  FakeClock clock;
  FramePacer pacer = clock.Pacer();
  pacer.NextFrame(50);
  clock.now += 0.1;  // five frames' worth of work
  EXPECT_NEAR(pacer.NextFrame(50), 0.1, 1e-9);
  clock.sleeps.clear();
  clock.now += 0.001;
  EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-9) << "the next frame waits a full period again";
  ASSERT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacer, NoTargetRunsFlatOut) {
  FakeClock clock;
  FramePacer pacer = clock.Pacer();
  pacer.NextFrame(0);
  clock.now += 0.003;
  EXPECT_NEAR(pacer.NextFrame(-1), 0.003, 1e-9);
  EXPECT_TRUE(clock.sleeps.empty());
}

}  // namespace
}  // namespace platform::window
