// The level makers' tools: point layouts, and an older level's chunks streamed around a
// camera that moves over them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameComponents.h"
#include "game/gameplay/levelmaker/ChunkLoader.h"
#include "game/gameplay/levelmaker/ChunksUtil.h"
#include "game/gameplay/levelmaker/LevelMakerComponents.h"
#include "game/gameplay/levelmaker/ShapesUtil.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Vec3;

TEST(ShapesUtil, LayoutsCountTheirPointsFromTheOutlineAndDegenerateInputsGiveTheOrigin) {
  const Vec3 o(1, 2, 3);
  const auto circle = ShapesUtil::CreateShape("circle", o, 2, 1);
  ASSERT_TRUE(circle);
  ASSERT_EQ(circle->size(), 12u);  // floor(4 pi / 1)
  for (const Vec3& p : *circle) {
    EXPECT_NEAR(glm::distance(p, o), 2, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 2);
  }
  // floor(5 / 2) + 1 = 3 points, at 0, 2 and 4 along X; the last unit of the length stays
  // uncovered.
  const ShapesUtil::Points line = ShapesUtil::CreateLine(o, 5, 2);
  ASSERT_EQ(line.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line[static_cast<size_t>(i)], o + Vec3(2.0f * i, 0, 0));
  // Walking round the sides gives 3 + 2 + 2 + 1 points, so each corner is counted once.
  EXPECT_EQ(ShapesUtil::CreateSquare(Vec3(0), 2, 1).size(), 8u);  // the outline of a 2 x 2 square
  EXPECT_FALSE(ShapesUtil::CreateShape("blob", o, 3, 1));

  struct Case {
    const char* shape;
    float size, distance;
  };
  // Distances and counts of 0 or less, and a tiny distance that overflows the count.
  const Case origins[] = {{"point", 3, 1}, {"circle", 3, 0}, {"star", 3, -1}, {"spiral", 3, 0},
                          {"line", 3, 0},  {"square", 3, 0}, {"random_circle", 3, -2}};
  // "point" has a valid distance in the table because it does not read it; the other six reach the
  // origin through their distance check.
  for (const Case& c : origins) {
    const auto points = ShapesUtil::CreateShape(c.shape, o, c.size, c.distance);
    ASSERT_TRUE(points) << c.shape;
    EXPECT_EQ(*points, ShapesUtil::Points{o}) << c.shape;
  }
  EXPECT_EQ(ShapesUtil::CreateCircle(o, 2, 0), ShapesUtil::Points{o});
  // 4 pi / 1e-30 is far beyond an int, so the count must be capped before it is converted.
  EXPECT_EQ(ShapesUtil::CreateShape("circle", o, 2, 1e-30f)->size(), static_cast<size_t>(ShapesUtil::MAX_POINTS));
  EXPECT_TRUE(ShapesUtil::SamplePolygon({o}, 0).empty());

  // A quarter turn about the vertical takes +X to -Z.
  const ShapesUtil::Points turned = ShapesUtil::RotatePointsAroundPivot({Vec3(2, 0, 0)}, Vec3(1, 0, 0), 90);
  // The point lies (1, 0, 0) from the pivot; the turn makes that (0, 0, -1), and adding the pivot
  // back gives (1, 0, -1).
  EXPECT_NEAR(turned[0].x, 1, 1e-5);
  EXPECT_NEAR(turned[0].z, -1, 1e-5);
}

// Holds a hand-made level of 100 chunks, a downward camera and a loader. A test aims the view with
// LookAt, calls Initialize with the chunk size and the object budget per update, then drives the
// loader with Tick.
class ChunkLoaderTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    Make("Themes").AddComponent<ThemeSystem>();
    target = &Make("Target").GetTransform();
    camera = &Make("Camera").AddComponent<platform::Camera>();
    camera->orthographic = true;
    // Half the height of the view, hence the 20 units along Z that the cell ranges in the tests
    // are worked out from.
    camera->orthographicSize = 10;
    camera->GetTransform().SetRotation(platform::math::Euler(90, 0, 0));  // straight down
    // A 10 x 10 grid of 10-unit chunks, one splash each; chunk (5, 5) has five.
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y) {
        ChunkData chunk;
        chunk.coordinates = {x, y};
        // Chunk (5, 5) gets splashes at x 51 to 55, all inside its own cell, so its six records
        // stand out from the two of the other chunks.
        const int count = x == 5 && y == 5 ? 5 : 1;
        for (int i = 0; i < count; ++i)
          chunk.objects.push_back({std::string(ChunkableData::CHUNKABLE_TEMPLATE), "Effects/Splash", "",
                                   Vec3(x * 10 + 1 + i, 0, y * 10 + 1), platform::Quat(1, 0, 0, 0), Vec3(1)});
        chunk.objects.push_back({std::string(ChunkableData::CHUNKABLE_COLLECTABLE), "7", "", Vec3(x * 10, 0, y * 10),
                                 platform::Quat(1, 0, 0, 0), Vec3(1)});
        data.chunks.push_back(std::move(chunk));
      }
    data.levelModel.Name = "1";
  }
  // Over (x, z): the view covers 11.25 x 20 units, 13.5 x 24 with the margin.
  void LookAt(float x, float z) {
    // The camera hangs 50 above the plane and the target stands on it at the same X and Z, so the
    // two agree on where the view is.
    camera->GetTransform().SetPosition({x, 50, z});
    target->SetPosition({x, 0, z});
  }
  bool Loaded(int x, int y) {
    // A chunk left behind still has its root, switched off, so a root that exists is not enough:
    // it must be active as well.
    platform::SceneObject* root = loader.LoadedChunk({x, y});
    return root && root->ActiveSelf();
  }

  LevelData data;
  platform::Transform* target = nullptr;
  platform::Camera* camera = nullptr;
  ChunkLoader loader;
};

TEST_F(ChunkLoaderTest, ChunksUnderTheViewLoadAndThoseLeftBehindSwitchOffKeptBuilt) {
  LookAt(55, 55);
  loader.Initialize(data, {10, 10}, target, camera, 100);
  loader.Tick(0);
  // x 48.25..61.75 -> cells 4..6; z 43..67 -> cells 4..6.
  EXPECT_EQ(loader.LastMinCell(), (ChunkCell{4, 4}));
  // Three cells each way make the nine chunks expected below.
  EXPECT_EQ(loader.LastMaxCell(), (ChunkCell{6, 6}));
  EXPECT_EQ(loader.LoadedChunkCount(), 9u);
  // The nine chunks hold 8 * 2 + 6 = 22 records, so a budget of 100 finishes them in this one
  // update.
  loader.Tick(0);  // builds the queued objects
  ASSERT_NE(loader.LoadedChunk({5, 5}), nullptr);
  EXPECT_EQ(loader.LoadedChunk({5, 5})->Name(), "Chunk_5_5");
  EXPECT_EQ(loader.LoadedChunk({5, 5})->Children().size(), 5u);  // the collectable has no theme model here
  EXPECT_FALSE(Loaded(3, 5));

  // The view now spans x 8.25 to 21.75 and z 73 to 97, cells (0, 7) to (2, 9), which shares no
  // cell with the first view.
  LookAt(15, 85);
  loader.Tick(0);
  EXPECT_FALSE(Loaded(5, 5));
  EXPECT_NE(loader.LoadedChunk({5, 5}), nullptr) << "kept built";
  EXPECT_TRUE(Loaded(1, 8));

  // Warm: moving back and forth over built chunks builds nothing and allocates nothing.
  LookAt(55, 55);
  // Both views have been visited by now, so the counted loop below goes over ground the loader
  // already knows.
  loader.Tick(0);
  const size_t built = loader.LoadedChunkCount();
  {
    platform::testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) {
      // Even passes look at (55, 55) and odd ones at (15, 85). The last pass is i = 19, which is
      // why (1, 8) is on and (5, 5) is off afterwards.
      LookAt(i % 2 ? 15.0f : 55.0f, i % 2 ? 85.0f : 55.0f);
      loader.Tick(0);
    }
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_EQ(loader.LoadedChunkCount(), built);
  EXPECT_TRUE(Loaded(1, 8));
  EXPECT_FALSE(Loaded(5, 5));

  loader.Dispose();
  EXPECT_EQ(loader.LoadedChunkCount(), 0u);
  // Searching the engine by name shows that the root has left the scene too, not just the loader's
  // own records.
  EXPECT_EQ(engine.Find("Chunk_5_5"), nullptr);
}

TEST_F(ChunkLoaderTest, ObjectsAreBuiltWithinTheBudgetAndUnbuiltCollectablesAreListed) {
  LookAt(55, 55);
  loader.Initialize(data, {10, 10}, target, camera, 1);
  // Every chunk has one collectable "7", so nothing built yet means 100 positions; no record names
  // 8.
  EXPECT_EQ(loader.GetUnloadedCollectablePositions(7).size(), 100u);
  EXPECT_TRUE(loader.GetUnloadedCollectablePositions(8).empty());
  loader.Tick(0);  // queues nine chunks
  // The count is in chunks, not in objects: nine, though 22 records wait in them.
  EXPECT_EQ(loader.PendingLoads(), 9u);
  // One object per update: the queue's chunks, in order, each to its end.
  int updates = 0;
  // The cap of 100 ends the loop if the queue does not drain; the check on the update count then
  // fails instead of the test hanging.
  while (loader.PendingLoads() > 0 && updates < 100) {
    loader.Tick(0);
    ++updates;
  }
  // Eight chunks of two records and one of six; every record takes an update.
  EXPECT_EQ(updates, 8 * 2 + 6);
  // The nine chunks took one collectable each off the list, 100 - 9 = 91, even though the theme
  // has no model for it.
  EXPECT_EQ(loader.GetUnloadedCollectablePositions(7).size(), 91u);
}

TEST_F(ChunkLoaderTest, TheAuthoredLevelFileBuildsItsThemePiecesInItsChunks) {
  std::optional<LevelData> level = LevelsUtil::LoadLevelData("1");
  ASSERT_TRUE(level);
  ASSERT_FALSE(level->chunks.empty());
  const ChunkCell first = level->chunks.front().coordinates;
  // Aims at the middle of a 10-unit cell: cell (2, 3) would give (25, 35).
  LookAt(first.x * 10 + 5.0f, first.y * 10 + 5.0f);
  loader.Initialize(*level, level->levelModel.ChunkSize(), target, camera, 1000);
  loader.Tick(0);
  // The first update queues the chunks in view and this one builds their objects, so the root has
  // children to check.
  loader.Tick(0);
  platform::SceneObject* root = loader.LoadedChunk(first);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->Children().empty());
  // An unknown type builds nothing.
  ChunkableData odd{"lava", "x", "", Vec3(0), platform::Quat(1, 0, 0, 0), Vec3(1)};
  EXPECT_EQ(ChunksUtil::BuildChunkable(ThemeSystem::Instance().GetLevelTheme(1), odd), nullptr);
}

TEST_F(ChunkLoaderTest, AChunkableThatDisablesCollidersDropsThemWhenItStarts) {
  platform::SceneObject& o = Make("Piece");
  // Kept inactive while the parts are added, so the flag is already set and the collider present
  // when the Chunkable starts; it reads the flag in OnStart and at no other time.
  o.SetActive(false);
  o.AddComponent<platform::BoxCollider>();
  o.AddComponent<Chunkable>().disableColliders = true;
  o.SetActive(true);
  Step();
  EXPECT_EQ(o.GetComponent<platform::Collider>(), nullptr);

  LevelMakerDatabase& db = Make("Database").AddComponent<LevelMakerDatabase>();
  // The leading letter fails the number parse, so this is none whatever themes exist.
  EXPECT_EQ(db.GetLevelTheme("x1"), nullptr);
  ASSERT_NE(db.GetLevelTheme("1"), nullptr);
  EXPECT_FALSE(db.GetThemeNames().empty());
  EXPECT_FALSE(db.GetThemeCollectables(db.GetLevelTheme("1")->Name).empty());
  const std::vector<std::string> groups = db.GetFixtureGroups();
  // Compares each pair once; with no group or a single one there is nothing to compare and the
  // check passes.
  for (size_t i = 0; i < groups.size(); ++i)
    for (size_t j = i + 1; j < groups.size(); ++j) EXPECT_NE(groups[i], groups[j]);
  EXPECT_FALSE(db.GetThemeWall("no such theme"));
}

}  // namespace
}  // namespace game
