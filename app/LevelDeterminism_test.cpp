// A seeded level run with a scripted route repeats exactly: each run gets an engine of its
// own, and the state hash (every snake part, every collectable, the countdown and the
// player's record) is taken at the same frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Content.h"
#include "app/HostOptions.h"
#include "app/StandIns.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/text/Localization.h"

namespace game {
namespace {

// Folds bytes into 64 bits by XOR and then multiplication, the step order of FNV-1a. The result
// depends on the order of the Add calls, and unsigned arithmetic makes the overflow a defined
// wrap-around.
class StateHash {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) _value = (_value ^ bytes[i]) * 1099511628211ull;
  }
  // Takes the bits of the float, with no tolerance: a difference in the last bit changes the hash,
  // and so does 0.0 against -0.0.
  void Add(float v) { Add(&v, sizeof v); }
  void Add(bool v) { Add(&v, sizeof v); }
  void Add(const platform::Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  // Adds no length, so "ab" then "c" hashes like "a" then "bc"; keep that in mind before adding
  // two texts in a row.
  void Add(const std::string& s) { Add(s.data(), s.size()); }
  uint64_t Value() const { return _value; }

 private:
  uint64_t _value = 1469598103934665603ull;
};

uint64_t HashOfTheRun(platform::Engine& engine) {
  StateHash hash;
  // Objects are hashed in the order the engine returns them, so a changed order alone also changes
  // the value.
  for (SnakeController* snake : engine.FindObjectsOfType<SnakeController>()) {
    hash.Add(snake->Visual()->Position());
    hash.Add(snake->IsEliminated());
    if (snake->View())
      for (SnakeSegmentController* segment : snake->View()->Segments()) hash.Add(segment->Visual()->Position());
  }
  for (CollectableController* c : engine.FindObjectsOfType<CollectableController>()) {
    hash.Add(c->GetTransform().Position());
    hash.Add(c->IsCollected());
  }
  // A missing countdown or shell adds nothing, so the hash can be taken in any scene state.
  if (TimeCounter* countdown = TimeCounter::Instance()) hash.Add(countdown->CurrentTime);
  if (GameSystem* shell = GameSystem::Instance()) hash.Add(shell->PlayerModel.ToText());
  return hash.Value();
}

// Level 3 started as `snake run --level 3 --input tests/levels/3.input` starts it, on an
// engine of its own; a hash every second for 30 s of play.
std::vector<uint64_t> PlayLevelThree(uint64_t seed, bool& won) {
  platform::testing::HookFailuresFailTheTest hookFailures;
  platform::Engine engine;
  // Seeded before the scene loads, so that random draws made while loading repeat too.
  platform::Random::Seed(seed);
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(1767225600));  // 2026-01-01
  // A new store for each call keeps one run from starting with what the run before it saved.
  platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  // Must come before UseStandIns, which reads Settings/StandIns.json below this root.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  platform::Localization::Shared().LoadFromDirectory(platform::Resources::Root() / "Localization");
  app::HostOptions options;
  options.level = 3;
  // Set by hand because these options do not pass through ParseHostOptions, which picks this scene
  // for --level.
  options.scene = app::HostOptions::LEVEL_SCENE;
  options.inputFile = (std::filesystem::path(SNAKE_TEST_ASSETS).parent_path() / "tests/levels/3.input").string();
  std::string error;
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // vector does not allow.
  EXPECT_TRUE(app::RegisterContent(engine, options, error)) << error;
  EXPECT_TRUE(app::UseStandIns(error)) << error;
  platform::UseAssetScenes(engine);
  engine.LoadScene(options.scene);
  std::vector<uint64_t> hashes;
  won = false;
  // 1800 frames of 1/60 s are 30 s of play; hashes are taken at frames 60, 120 and so on up to
  // 1800, which gives 30.
  for (int frame = 1; frame <= 30 * 60; ++frame) {
    engine.Frame(1.0f / 60.0f);
    if (frame % 60 == 0) hashes.push_back(HashOfTheRun(engine));
    // Kept once true, since the state may move on from Won or the system may be gone by the last
    // frame.
    if (GameplaySystem* run = GameplaySystem::Instance()) won |= run->State() == GameplaySystem::LevelState::Won;
  }
  return hashes;
}

TEST(LevelDeterminism, ASeededRouteRepeatsFrameForFrameAndAnotherSeedDiffers) {
  bool won = false;
  const std::vector<uint64_t> first = PlayLevelThree(platform::RandomStream::DEFAULT_SEED, won);
  EXPECT_TRUE(won) << "the route wins level 3 with the default seed";
  // Each call resets won, so only the value checked above belongs to the first run.
  const std::vector<uint64_t> second = PlayLevelThree(platform::RandomStream::DEFAULT_SEED, won);
  ASSERT_EQ(first.size(), 30u);
  // Compared second by second: the first differing index i places the divergence within second i +
  // 1.
  EXPECT_EQ(first, second);
  // The route is scripted for the default seed, so whether it wins with seed 7 is not checked.
  const std::vector<uint64_t> reseeded = PlayLevelThree(7, won);
  // With equal lengths, the inequality below can only come from the hashes themselves.
  ASSERT_EQ(reseeded.size(), first.size());
  EXPECT_NE(reseeded, first);
}

}  // namespace
}  // namespace game
