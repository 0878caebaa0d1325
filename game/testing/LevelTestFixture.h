#pragma once
// Test fixture of what happens inside a running level: level 1 started from the menu
// through the shell, its snakes at hand, and a quiet mode with its own food put away and
// its rivals stopped, for tests that place what they need.
#include <vector>

#include "game/gameplay/snake/SnakeController.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"

namespace game::testing {

class LevelTest : public GameTest {
 protected:
  // From the menu into the next level, until it runs.
  void StartLevel() {
    BootMenu();
    PlayToRunning();
  }
  void QuietenLevel() {
    if (platform::SceneObject* food = engine.Find("Collectables")) food->SetActive(false);
    for (SnakeController* r : Rivals()) r->SetStopped(true);
  }
  SnakeController& Player() { return *dynamic_cast<SnakeController*>(Run()->Player()); }
  std::vector<SnakeController*> Rivals() {
    std::vector<SnakeController*> out;
    for (SnakeController* s : engine.FindObjectsOfType<SnakeController>())
      if (!s->IsPlayer()) out.push_back(s);
    return out;
  }
};

// The level running quietly.
class QuietLevelTest : public LevelTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartLevel();
    QuietenLevel();
  }
};

}  // namespace game::testing
