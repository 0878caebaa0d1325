/*
 * Tests media components as content creates them: JSON files go into a temporary folder,
 * Instantiate builds objects from them, and stepping time shows whether the settings took effect.
 * Two small components help: one writes animator reports into a journal, the other holds a
 * reference to an animator by name. The fixture registers the types and points Resources at the
 * folder before any test loads something, and puts the root and cache back afterwards.
 */
#include "platform/engine/ComponentRegistration.h"
#include "platform/media/MediaComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioLog.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Components built from content cannot be handed a journal, so they reach it through this pointer.
// It is set for the length of a test; while it is null, reports are dropped.
testing::Journal* g_journal = nullptr;

// Beside an animator: writes its reports. "Hud" pulls the trigger of the animator it names.
class StateLog : public Component, public IAnimatorStateListener {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Write("enter " + std::string(s.name)); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Write("exit " + std::string(s.name)); }
  bool OnEvent(const std::string& name, const std::string& argument) override {
    Write("event " + name + "(" + argument + ")");
    return true;
  }
  static void Describe(serial::Fields<StateLog>&) {}

 private:
  // The owner's name in front tells apart the lines of two animators that run the same machine.
  void Write(const std::string& line) {
    if (g_journal) g_journal->push_back(Owner().Name() + ": " + line);
  }
};

class Hud : public Component {
 public:
  // Content gives the object's name, "Panel", and the reference leads to the Animator on it.
  Ref<Animator> panel;
  static void Describe(serial::Fields<Hud>& f) { f("panel", &Hud::panel); }
};

class MediaComponentsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    RegisterMediaComponents();
    ComponentRegistry::Register<StateLog>("StateLog");
    ComponentRegistry::Register<Hud>("Hud");
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("snake-media-components-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Resources::SetRoot(dir);
    g_journal = &journal;
  }
  void TearDown() override {
    // Cleared before the fixture's members go, so a report sent while the engine shuts down finds
    // no journal.
    g_journal = nullptr;
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    // Assets loaded from this folder must not be served to a later test under the same path.
    Resources::ClearCache();
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = dir / rel;
    // A path such as Anim/Panel.json needs its subfolder first, as ofstream does not create one.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  fs::path dir;
};

TEST_F(MediaComponentsTest, AuthoredStateMachineReportsExitsEventsAndTriggers) {
  // The same machine inline on Panel and as a shared asset on Badge (at half speed).
  const std::string controller = R"({"name": "Panel",
      "parameters": [{"name": "close", "type": "Trigger"}],
      "states": [
        {"name": "intro", "length": 1, "next": "idle", "events": [{"normalizedTime": 0.5, "name": "Chime", "argument": "mid"}]},
        {"name": "idle", "length": 1, "loop": true},
        {"name": "closed", "length": 1}],
      "anyState": [{"when": "Trigger", "parameter": "close", "to": "closed"}]})";
  Write("Anim/Panel.json", controller);
  // The raw string is split in two so that the controller's text can go inside as the Panel's
  // inline object.
  Write("Hud.json", R"({"object": {"name": "Hud", "components": [{"type": "Hud", "settings": {"panel": "Panel"}}],
    "children": [
      {"name": "Panel", "components": [{"type": "Animator", "settings": {"speed": 2, "controller": )" + controller +
                        R"(}}, {"type": "StateLog"}]},
      {"name": "Badge", "components": [{"type": "Animator", "settings": {"controller": "Anim/Panel"}},
                                       {"type": "StateLog"}]}]}})");
  SceneObject* hud = Instantiate("Hud");
  ASSERT_NE(hud, nullptr);
  Animator& panel = *hud->FindChild("Panel")->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(panel.speed, 2);
  ASSERT_EQ(hud->GetComponent<Hud>()->panel.Get(), &panel);
  EXPECT_EQ(hud->FindChild("Badge")->GetComponent<Animator>()->Controller()->states.size(), 3u);

  StepSeconds(0.6f);  // Panel's intro (0.5 s at speed 2) is over; Badge is past its middle
  // Panel, at speed 2, passes the middle of its intro at 0.25 s and the end at 0.5. Badge, at
  // speed 1, reaches the middle at 0.5 and is still in its intro at 0.6, so its event comes last.
  EXPECT_THAT(journal, ElementsAre("Panel: enter intro", "Badge: enter intro", "Panel: event Chime(mid)",
                                   "Panel: exit intro", "Panel: enter idle", "Badge: event Chime(mid)"));
  journal.clear();
  // Only Panel's animator gets the trigger. Badge runs the same machine but must stay silent,
  // which shows that triggers are not shared along with the asset.
  hud->GetComponent<Hud>()->panel->SetTrigger("close");
  Step();
  EXPECT_THAT(journal, ElementsAre("Panel: exit idle", "Panel: enter closed"));
}

TEST_F(MediaComponentsTest, AuthoredSoundsAndEffectsPlayForTheirSettings) {
  testing::LogCapture log;  // the mixer has no "Sfx" group here
  // The object form of the clip registers test/Pop while the settings are read, which is why Find
  // knows it below.
  Write("Fx.json", R"({"object": {"name": "Fx", "components": [
    {"type": "AudioSource", "settings": {"clip": {"name": "test/Pop", "length": 0.5}, "pitch": 2, "volume": 0.5,
                                         "outputGroup": "Sfx"}},
    {"type": "ParticleSystem", "settings": {"duration": 0.2, "loop": false, "startLifetime": 0.3,
                                            "startColor": "#00FF00", "sortingOrder": 4}}]}})");
  SceneObject* fx = Instantiate("Fx");
  ASSERT_NE(fx, nullptr);
  AudioSource& source = *fx->GetComponent<AudioSource>();
  ParticleSystem& particles = *fx->GetComponent<ParticleSystem>();
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip, AudioClips::Find("test/Pop"));
  EXPECT_EQ(particles.startColor, Color(0, 1, 0, 1));
  EXPECT_EQ(particles.sortingOrder, 4);
  const AudioPlay* play = engine.Module<AudioLog>().Last();
  ASSERT_NE(play, nullptr);  // played on awake
  EXPECT_EQ(play->clip, "test/Pop");
  // The group is logged by name even though the mixer does not know it; that case gives only a
  // warning.
  EXPECT_EQ(play->group, "Sfx");
  EXPECT_FLOAT_EQ(play->volume, 0.5f);
  EXPECT_TRUE(source.IsPlaying() && particles.IsAlive());
  StepSeconds(0.4f);  // the clip lasts 0.25 s at pitch 2; the particles 0.2 + 0.3 s
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(particles.IsAlive());
  // At 0.6 s the last particles are gone too, as 0.2 s of emission and 0.3 s of lifetime end at
  // 0.5.
  StepSeconds(0.2f);
  EXPECT_FALSE(particles.IsAlive());

  // A clip named by content must exist; the error names the key.
  Write("Bad.json", R"({"object": {"name": "Bad", "components": [{"type": "AudioSource", "settings": {"clip": "nope"}}]}})");
  // A bad setting does not stop the object from being made; it is reported as an error and the
  // clip stays null.
  ASSERT_NE(Instantiate("Bad"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "clip: no audio clip 'nope'"));
}

}  // namespace
}  // namespace platform
