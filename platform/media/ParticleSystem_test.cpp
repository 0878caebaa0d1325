/*
 * Drives particle systems through engine frames and checks the flags and times they report. Many
 * checks step just short of a limit and then just past it, so that a small frame error does not
 * decide the result. Add starts a system through playOnAwake and then overwrites the settings,
 * which the system reads as it advances.
 */
#include "platform/media/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class ParticleSystemTest : public testing::EngineTest {
 protected:
  ParticleSystem& Add(SceneObject& o, bool loop = true, float duration = 2, float lifetime = 1) {
    auto& ps = o.AddComponent<ParticleSystem>();  // plays on awake with the defaults; the
                                                  // settings below are read as it runs
    ps.loop = loop;
    ps.duration = duration;
    ps.startLifetime = lifetime;
    return ps;
  }
};

TEST_F(ParticleSystemTest, StopEmittingLeavesParticlesAliveForTheirLifetime) {
  ParticleSystem& ps = Add(Make("fx"));
  EXPECT_TRUE(ps.IsPlaying()) << "plays on awake";
  EXPECT_TRUE(ps.IsEmitting());
  StepSeconds(0.5f);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsStopped());
  EXPECT_TRUE(ps.IsAlive());
  // Stop leaves a countdown of 1 second: alive at 0.9, gone at 1.1.
  StepSeconds(0.9f);
  EXPECT_TRUE(ps.IsAlive());
  StepSeconds(0.2f);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  // The start on awake was the first play.
  EXPECT_EQ(ps.PlayCount(), 2u);
  EXPECT_FLOAT_EQ(ps.GetTime(), 0);
  StepSeconds(0.5f);
  ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ClearKillsParticlesButNotTheEmission) {
  ParticleSystem& ps = Add(Make("fx"));
  StepSeconds(0.5f);
  ps.Clear();
  EXPECT_TRUE(ps.IsEmitting());
  ps.Stop();
  // Stop alone would leave the particles alive for a lifetime.
  ps.Clear();
  EXPECT_FALSE(ps.IsAlive());
  ps.Emit(5);
  EXPECT_TRUE(ps.IsAlive()) << "a burst lives a lifetime";
  EXPECT_FALSE(ps.IsPlaying());
  StepSeconds(1.1f);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDurationAndPlayingAfterItsParticles) {
  // Emission ends at 1 second and the last particle dies at about 1.5, so the checks fall at 0.9,
  // 1.1 and 1.6.
  ParticleSystem& ps = Add(Make("burst"), false, 1, 0.5f);
  StepSeconds(0.9f);
  EXPECT_TRUE(ps.IsEmitting());
  StepSeconds(0.2f);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  StepSeconds(0.5f);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.IsStopped());
}

TEST_F(ParticleSystemTest, ALoopingSystemWrapsItsTime) {
  ParticleSystem& ps = Add(Make("fx"), true, 1);
  // 2.5 seconds are two whole cycles of 1 and a half; the tolerance allows for frame steps.
  StepSeconds(2.5f);
  EXPECT_TRUE(ps.IsEmitting());
  EXPECT_NEAR(ps.GetTime(), 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, ChildrenFollowUnlessAskedNotTo) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  SceneObject& hidden = Make("hidden", &root);
  // Inactive before its system is added, so playOnAwake does not start it.
  hidden.SetActive(false);
  ParticleSystem& parent = Add(root);
  ParticleSystem& a = Add(child);
  ParticleSystem& b = Add(hidden);
  parent.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent.IsAlive());
  EXPECT_FALSE(a.IsPlaying());
  parent.Play();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying()) << "inactive objects are not reached";
  // Only the parent stops here, so it is dead by itself while the child keeps IsAlive(true) true.
  parent.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive(true));
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndPlayOnAwakeStartsAgain) {
  SceneObject& o = Make("fx");
  ParticleSystem& ps = Add(o);
  StepSeconds(0.5f);
  o.SetActive(false);
  EXPECT_FALSE(ps.IsAlive());
  o.SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(ps.PlayCount(), 2u);

  ps.playOnAwake = false;
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, UnscaledSystemsRunWhileTheGameClockStands) {
  ParticleSystem& scaled = Add(Make("a"), false, 0.5f, 0.1f);
  ParticleSystem& unscaled = Add(Make("b"), false, 0.5f, 0.1f);
  unscaled.useUnscaledTime = true;
  Time::SetTimeScale(0);
  // One second is more than the 0.5 of emission plus 0.1 of lifetime, but the scaled clock does
  // not move.
  StepSeconds(1);
  EXPECT_TRUE(scaled.IsEmitting());
  EXPECT_FALSE(unscaled.IsAlive());
}

TEST_F(ParticleSystemTest, PauseHoldsEverything) {
  ParticleSystem& ps = Add(Make("fx"), false, 1, 0.5f);
  StepSeconds(0.5f);
  ps.Pause();
  EXPECT_TRUE(ps.IsPaused());
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  StepSeconds(5);
  EXPECT_TRUE(ps.IsAlive());
  // The pause kept _time at about 0.5: half a second of emission and 0.5 of lifetime remain, so
  // 1.1 seconds outlast them.
  ps.Play();
  EXPECT_TRUE(ps.IsEmitting());
  StepSeconds(1.1f);
  EXPECT_FALSE(ps.IsAlive());
}

}  // namespace
}  // namespace platform
