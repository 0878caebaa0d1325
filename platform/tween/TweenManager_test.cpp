#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/AllocationCounter.h"
#include "platform/tween/TweenFixture.h"

namespace platform::tween {
namespace {

class Manager : public TweenTest {};

TEST_F(Manager, IsTheEnginesModule) {
  EXPECT_EQ(&TweenManager::Get(), &tweens);
  EXPECT_EQ(TweenManager::Find(), &tweens);
  Engine second;  // current while it lives
  EXPECT_EQ(TweenManager::Find(), nullptr);
  EXPECT_NE(&TweenManager::Get(), &tweens);
}

TEST_F(Manager, RunningTweensAllocateNothingPerFrame) {
  constexpr int COUNT = 5000;
  std::vector<float> floats(COUNT / 2, 0.0f);
  std::vector<Vec3> vectors(COUNT / 2 - 100, Vec3(0));
  for (float& f : floats)
    To([&f] { return f; }, [&f](float v) { f = v; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
  for (Vec3& v : vectors)
    To([&v] { return v; }, [&v](const Vec3& x) { v = x; }, Vec3(1, 2, 3), 3.0f).SetLoops(-1, LoopType::Incremental);
  for (int i = 0; i < 99; ++i) Move(Make("mover").GetTransform(), {1, 0, 0}, 1).SetLoops(-1);
  int beats = 0;
  Sequence s = NewSequence();
  s.AppendCallback([&] { ++beats; }).Append(ValueTo(1, 0.5f)).AppendInterval(0.25f).SetLoops(-1).OnUpdate([] {});
  Frames(3);
  EXPECT_EQ(tweens.ActiveCount(), static_cast<size_t>(COUNT));
  {
    platform::testing::AllocationCounter allocations;
    Frames(30);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  EXPECT_EQ(beats, 12);  // at 0 and at every 0.75 s up to 8.25 s
  EXPECT_GT(floats[0], 0.0f);
}

TEST_F(Manager, FinishedTweensLeaveTheirRecordsForReuse) {
  for (int i = 0; i < 100; ++i) ValueTo(1, 0.25f).OnComplete([] {});
  Frames(2);
  const size_t pool = tweens.PoolSize();
  for (int i = 0; i < 100; ++i) ValueTo(1, 0.25f).OnComplete([] {});
  EXPECT_EQ(tweens.PoolSize(), pool);
  EXPECT_EQ(tweens.ActiveCount(), 100u);
}

TEST_F(Manager, ARecordTurnedSequenceHasRoomForItsSteps) {
  // A record reused first for a one-step sequence, then for a two-step one: records
  // change roles as they are reused, and the second build must not grow its steps.
  for (int i = 0; i < 8; ++i) ValueTo(1, 0.25f);  // the lists of roots and free records have room
  Frames(4);
  for (int round = 0; round < 3; ++round) {
    Sequence s = NewSequence();
    s.Append(ValueTo(1, 0.25f));
    Frames(4);
  }
  platform::testing::AllocationCounter allocations;
  Sequence s = NewSequence();
  s.Append(ValueTo(1, 0.25f)).Append(ValueTo(2, 0.25f)).AppendCallback([] {});
  Frames(4);
  EXPECT_EQ(allocations.Count(), 0u);
}

TEST(ManagerTeardown, RunsNoCallbacks) {
  int kills = 0;
  {
    Engine engine;
    float value = 0;
    To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).OnKill([&] { ++kills; });
    engine.Frame(0.1f);
  }
  EXPECT_EQ(kills, 0);
}

}  // namespace
}  // namespace platform::tween
