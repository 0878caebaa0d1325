/*
 * Runs whole engine frames at a fixed step over small scenes of walls and falling pieces, then
 * checks where the pieces come to rest. Expected heights follow from the geometry: a piece has
 * half size 0.5, so on a floor with its top at 0 its centre rests at 0.5.
 */
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class Falling : public testing::EngineTest {
 protected:
  static constexpr float STEP = 0.02f;

  SceneObject& Wall(const Vec2& center, const Vec2& size) {
    SceneObject& o = Make("wall");
    o.GetTransform().SetPosition(Vec3(center, 0));
    o.AddComponent<BoxCollider2D>(BoxCollider2DSettings{.size = size});
    return o;
  }
  SceneObject& Piece(const Vec2& center, float z = 0) {
    SceneObject& o = Make("piece");
    o.GetTransform().SetPosition(Vec3(center, z));
    o.AddComponent<BoxCollider2D>();
    o.AddComponent<Rigidbody2D>();
    return o;
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame count, since 3 / 0.02 in float may land just under
    // 150 and would be cut to 149.
    for (int i = 0; i < static_cast<int>(s / STEP + 0.5f); ++i) engine.Frame(STEP);
  }
};

TEST_F(Falling, PiecesFallOntoAWallAndPileUp) {
  Wall(Vec2(0, -0.5f), Vec2(10, 1));
  SceneObject& low = Piece(Vec2(0, 3), 7);
  SceneObject& high = Piece(Vec2(0.4f, 6));
  SceneObject& aside = Piece(Vec2(3, 9));
  Seconds(3);
  EXPECT_NEAR(low.GetTransform().Position().y, 0.5f, 1e-4f);
  EXPECT_EQ(low.GetTransform().Position().z, 7.0f);
  // The two pieces are 0.4 apart in x, less than their width of 1, so the upper one lands on the
  // lower: 0.5 + 1 = 1.5. The third, at x 3, misses both and reaches the floor.
  EXPECT_NEAR(high.GetTransform().Position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(aside.GetTransform().Position().y, 0.5f, 1e-4f);
  EXPECT_EQ(high.GetComponent<Rigidbody2D>()->velocity, Vec2(0.0f));
  EXPECT_NEAR(high.GetComponent<BoxCollider2D>()->Bounds().Max().y, 2.0f, 1e-4f);
}

TEST_F(Falling, FastPiecesStopAtThinWallsAndFallOnceTheWallIsOff) {
  SceneObject& wall = Wall(Vec2(0, 0), Vec2(10, 0.05f));
  SceneObject& piece = Piece(Vec2(0, 5));
  // At 60 units a second one step covers 1.2, far more than the wall's 0.05 thickness, so an
  // undivided move could jump over it. The rest height is 0.025 + 0.5.
  piece.GetComponent<Rigidbody2D>()->velocity = Vec2(0, -60);
  Seconds(1);
  EXPECT_NEAR(piece.GetTransform().Position().y, 0.525f, 1e-4f);
  wall.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Seconds(1);
  EXPECT_LT(piece.GetTransform().Position().y, -3.0f);
}

TEST_F(Falling, SidewaysMotionStopsAtSideWallsAndGravityScales) {
  Wall(Vec2(0, -0.5f), Vec2(20, 1));
  Wall(Vec2(5.5f, 5), Vec2(1, 10));
  SceneObject& piece = Piece(Vec2(0, 0.5f));
  piece.GetComponent<Rigidbody2D>()->velocity = Vec2(20, 0);
  SceneObject& floating = Piece(Vec2(-5, 5));
  floating.GetComponent<Rigidbody2D>()->gravityScale = 0;
  Seconds(1);
  // The side wall's near face is at 5.5 - 0.5 = 5, less the half width of 0.5.
  EXPECT_NEAR(piece.GetTransform().Position().x, 4.5f, 1e-4f);
  EXPECT_EQ(floating.GetTransform().Position(), Vec3(-5, 5, 0));
}

TEST_F(Falling, SteadyStepsAllocateNothing) {
  Wall(Vec2(0, -0.5f), Vec2(40, 1));
  for (int i = 0; i < 30; ++i)
    Piece(Vec2(static_cast<float>(i % 10) * 1.5f - 7, 2.0f + static_cast<float>(i / 10) * 2));
  // Lets the step's buffers grow to their full size before counting starts.
  Seconds(0.5f);
  testing::AllocationCounter counter;
  Seconds(1);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform
