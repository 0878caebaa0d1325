/*
 * Checks that seeded streams repeat, keep to their bounds and run apart. The statics draw from
 * sources shared across tests unless a test installs its own, so each test that uses them seeds
 * first.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(Random, SeededSequenceRepeats) {
  Random::Seed(42);
  std::vector<float> a;
  for (int i = 0; i < 16; ++i) a.push_back(Random::Range(-5.0f, 5.0f));
  Random::Seed(42);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], Random::Range(-5.0f, 5.0f));
}

TEST(Random, RangesRespectTheirBounds) {
  Random::Seed(7);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // 5 is the largest integer possible here, while the float range below may return 2 itself.
    int v = Random::Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    sawMax |= v == 5;
    float f = Random::Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
    Vec2 p = Random::InsideUnitCircle();
    EXPECT_LE(glm::length(p), 1.0f + 1e-5f);
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(Random::Range(4, 4), 4);
  std::vector<int> empty;
  EXPECT_THROW(Random::Element<int>(empty), MisuseError);
}

TEST(Random, EachStreamOfARunGoesOnItsOwn) {
  RandomSources plain(11), busy(11);
  for (int i = 0; i < 5; ++i) {
    busy.effects.Value();
    busy.audio.NextBits();
    busy.retries.Range(0, 9);
    busy.meta.InsideUnitCircle();
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(plain.gameplay.Range(-5.0f, 5.0f), busy.gameplay.Range(-5.0f, 5.0f));
  // The streams of one seed differ from each other, and Seed starts them all again.
  EXPECT_NE(plain.effects.NextBits(), plain.audio.NextBits());
  // busy.meta has been drawn from and plain.meta has not, so equal bits afterwards show that Seed
  // rewound it.
  busy.Seed(11);
  plain.Seed(11);
  EXPECT_EQ(plain.meta.NextBits(), busy.meta.NextBits());
}

TEST(Random, TheStaticsDrawFromTheGameplayStreamOfTheCurrentSources) {
  RandomSources mine(3);
  Random::SetCurrent(&mine);
  // Seed reaches mine through the current pointer, replacing its seed 3 with 5.
  Random::Seed(5);
  RandomStream expected(5);
  EXPECT_EQ(Random::Range(0, 1000), expected.Range(0, 1000));
  EXPECT_EQ(mine.gameplay.Range(0, 1000), expected.Range(0, 1000));
  // mine is a local, so it must be uninstalled before it goes out of scope, or later draws would
  // use a dead object.
  Random::SetCurrent(nullptr);
  EXPECT_NE(&Random::Gameplay(), &mine.gameplay);
}

}  // namespace
}  // namespace platform
