/*
 * Builds small JSON files in a temporary assets folder, loads them through Resources, Instantiate
 * and LoadScene, and checks the resulting objects, settings and log lines. The fixture points
 * Resources at its own folder before a test and back at the shared test assets afterwards. Probe
 * components report their creation hooks into the fixture's order list through a global pointer,
 * which is how the order of hooks becomes visible. A LogCapture has to exist before the call whose
 * messages are checked. Bad content is expected to cost only the member or include at fault, so
 * these tests check both the error and what was still built.
 */
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplateJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/EventBinding.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Points at the running fixture's order list and is null between tests, so a Probe created outside
// a fixture run records nothing. A global is used because components are created by the registry,
// which has no way to pass the list in.
std::vector<std::string>* g_order = nullptr;

// Covers the kinds of setting a template can carry: plain values, a range-checked number,
// references to a component or an object, a list of references and an asset reference. Tests
// compare against the initial values, such as speed 1 and segments 2, to tell a rejected setting
// from one that was read.
class Probe : public Component {
 public:
  int speed = 1;
  int segments = 2;
  std::string label;
  Ref<Transform> target;
  Ref<Probe> peer;
  std::vector<Ref<SceneObject>> marks;
  AssetRef<Template> prefab;
  // Not described as a setting; it stays -1 unless the creation hook found a peer.
  int peerSpeedAtCreation = -1;

  static void Describe(serial::Fields<Probe>& f) {
    f("speed", &Probe::speed);
    f("segments", &Probe::segments, serial::Range(0, 1000));
    f("label", &Probe::label);
    f("target", &Probe::target);
    f("peer", &Probe::peer);
    f("marks", &Probe::marks);
    f("prefab", &Probe::prefab);
  }

 protected:
  void OnCreated() override {
    if (g_order) g_order->push_back(Owner().Name() + ":" + label);
    // Reads the peer during the hook on purpose: the value is the authored one only if the peer's
    // settings were applied before the first hook ran.
    if (peer) peerSpeedAtCreation = peer->speed;
  }
};

class TemplateTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Probe>("Probe");
    // The process id and the test name keep tests that run at the same time in separate folders.
    dir = fs::temp_directory_path() / ("snake-templates-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    Resources::SetRoot(dir);
    g_order = &order;
  }
  void TearDown() override {
    // The list is a member of the fixture, so the pointer is cleared before the fixture goes away.
    g_order = nullptr;
    // The root is moved off the temporary folder before that folder is deleted, so later tests in
    // this process do not look there.
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = dir / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it.
    std::ofstream(p) << text;
  }
  fs::path dir;
  std::vector<std::string> order;
};

TEST_F(TemplateTest, BuildsTreeWithSettingsAndReferencesBeforeCreationHooks) {
  Write("Parts/Tail.json", R"({"object": {"name": "Tail", "components": [{"type": "Probe", "settings": {"label": "tail"}}]}})");
  Write("Snake.json", R"({"object": {
    "name": "Snake", "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Probe", "settings": {"label": "root", "speed": 5, "target": "Head",
                    "peer": "Head", "marks": [".", "Typo", "Head/Eye"], "prefab": "Parts/Tail"}}],
    "children": [
      {"name": "Head", "position": [0, 0, 1],
       "components": [{"type": "Probe", "settings": {"label": "head", "speed": 9, "peer": "."}}],
       "children": [{"name": "Eye", "active": false, "components": [{"type": "Probe", "settings": {"label": "eye"}}]}]},
      {"template": "Parts/Tail", "name": "Tail2", "position": [0, 0, -1]}
    ]}})");
  SceneObject* snake = Instantiate("Snake");
  ASSERT_NE(snake, nullptr);
  // Depth first in template order; the inactive eye waits for its activation.
  EXPECT_THAT(order, ElementsAre("Snake:root", "Head:head", "Tail2:tail"));
  // Root and head are each other's peer: "Head" leads down from the root and "." leads back to it.
  // Each hook should therefore see the other's authored speed, 9 and 5, whichever runs first.
  Probe* root = snake->GetComponent<Probe>();
  SceneObject* head = snake->FindChild("Head");
  EXPECT_EQ(root->speed, 5);
  EXPECT_EQ(root->target.Get(), &head->GetTransform());
  EXPECT_EQ(root->peerSpeedAtCreation, 9);  // settings of the whole tree were in place
  EXPECT_EQ(head->GetComponent<Probe>()->peerSpeedAtCreation, 5);
  ASSERT_EQ(root->marks.size(), 3u);  // a dangling path leaves its entry empty, not the list
  EXPECT_FALSE(root->marks[1]);
  EXPECT_EQ(root->marks[2].Get(), snake->FindChild("Head/Eye"));
  ASSERT_TRUE(root->prefab);
  EXPECT_EQ(root->prefab->Path(), "Parts/Tail");
  // The root's 90 degree turn about y carries the local offset (0, 0, 1) to (1, 0, 0); added to
  // the root's position (1, 2, 3) that gives (2, 2, 3).
  EXPECT_TRUE(math::Approximately(head->GetTransform().Position(), {2, 2, 3}, 1e-4f));
  EXPECT_NE(snake->FindChild("Tail2"), nullptr);
  // Instantiating the referenced template at a pose.
  SceneObject* tail = Instantiate(*root->prefab, {5, 0, 0}, math::Identity());
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->GetTransform().Position().x, 5.0f);
}

// One object holds an unknown component type, a setting of the wrong type and a reference to
// nowhere. The object is still built, "label" is read although "speed" before it failed, and speed
// keeps its initial 1. A template that is absent or does not parse gives nullptr instead.
TEST_F(TemplateTest, BadContentIsLoggedAndSafe) {
  Write("Broken.json", R"({"object": {"name": "B", "components": [
      {"type": "Nope"},
      {"type": "Probe", "settings": {"speed": "fast", "label": "ok", "peer": "Missing"}}]}})");
  Write("NotJson.json", "{ nope");
  testing::LogCapture log;
  SceneObject* b = Instantiate("Broken");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type 'Nope'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "speed"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object at 'Missing'"));
  EXPECT_EQ(b->GetComponent<Probe>()->label, "ok");
  EXPECT_EQ(b->GetComponent<Probe>()->speed, 1);
  EXPECT_EQ(Instantiate("Missing"), nullptr);
  EXPECT_EQ(Instantiate("NotJson"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid JSON"));
  // Covers a leading parent step, an absolute path, a climb that begins inside a folder and a
  // backslash. In "a/../../x" the first parent step only cancels "a"; the second one leaves the
  // root.
  const char* escapes[] = {"../etc/passwd", "/etc/passwd", "a/../../x", "a\\b"};
  for (const char* p : escapes) EXPECT_EQ(Resources::LoadText(p), std::nullopt) << p;
}

TEST_F(TemplateTest, MembersOfTheWrongTypeAreNamedContentErrors) {
  struct Case {
    const char* object;
    const char* expected;
  };
  // Each case pairs an object with a part of the message it must log. When the name itself is bad,
  // the message can only identify the template, so those cases expect "template 'Typed'" where the
  // others expect "object 'A'".
  const Case cases[] = {
      {R"({"name": 7})", R"(template 'Typed': "name" must be a string)"},
      {R"({"name": ["a"], "children": [{"name": {}}]})", R"(template 'Typed': "name" must be a string)"},
      {R"({"name": "A", "tag": 1})", R"(object 'A': "tag" must be a string)"},
      {R"({"name": "A", "layer": true})", R"(object 'A': "layer" must be a layer number)"},
      {R"({"name": "A", "layer": "NoSuchLayer"})", R"(object 'A': no layer named 'NoSuchLayer')"},
      {R"({"name": "A", "layer": 99})", R"(object 'A': "layer" must be a layer number)"},
      {R"({"name": "A", "active": "yes"})", R"(object 'A': "active" must be true or false)"},
      {R"({"name": "A", "position": {"x": "left"}})", R"(object 'A': "position" must be three numbers)"},
      {R"({"name": "A", "components": {"type": "Probe"}})", R"(object 'A': "components" must be a list)"},
      {R"({"name": "A", "children": "B"})", R"(object 'A': "children" must be a list)"},
      {R"({"name": "A", "components": [{"type": "Probe", "enabled": 0}]})", R"("enabled" must be true or false)"},
      {R"({"name": "A", "children": [{"template": 3}]})", R"(template 'Typed': "template" must be an asset path)"},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same file, so a cached template from the case before must not be
    // served again.
    Resources::ClearCache();
    Write("Typed.json", std::string(R"({"object": )") + c.object + "}");
    testing::LogCapture log;
    SceneObject* o = Instantiate("Typed");
    EXPECT_NE(o, nullptr) << c.object;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.object << "\n" << log.Dump();
    // Removes this case's object at once, so that objects from earlier cases do not pile up in the
    // scene.
    if (o) Engine::Get().DestroyNow(*o);
  }
}

// Views that read one setting of a template's text meet the same content: a member of
// another type reads as absent instead of throwing out of the view.
TEST(TemplateJson, OneSettingOfOneComponentIsReadWhateverTheTypes) {
  struct Case {
    const char* text;
    const char* id;
  };
  // Only the first component of the wanted type counts: in the "late" case it has no settings, so
  // the result is empty and the second Fixture is not consulted. A component whose type is the
  // number 5 is merely skipped, and the search goes on to "gold".
  const Case cases[] = {
      {R"({"object": {"components": [{"type": "Other"}, {"type": "Fixture", "settings": {"id": "gold"}}]}})", "gold"},
      {R"({"object": {"components": [{"type": 5}, {"type": "Fixture", "settings": {"id": "gold"}}]}})", "gold"},
      {R"({"object": {"components": [{"type": "Fixture", "settings": {"id": 7}}]}})", ""},
      {R"({"object": {"components": [{"type": "Fixture", "settings": ["id"]}]}})", ""},
      {R"({"object": {"components": [{"type": "Fixture"}, {"type": "Fixture", "settings": {"id": "late"}}]}})", ""},
      {R"({"object": {"components": {"type": "Fixture"}}})", ""},
      {R"({"object": [1]})", ""},
      {R"([1])", ""},
  };
  for (const Case& c : cases) {
    serial::Json json;
    ASSERT_TRUE(serial::ParseText(c.text, json).ok()) << c.text;
    EXPECT_EQ(ComponentSettingText(json, "Fixture", "id"), c.id) << c.text;
  }
}

TEST_F(TemplateTest, AuthoredNumbersOutOfTheirRangeAreContentErrors) {
  Write("Levels/Huge.json", R"({"object": {"name": "H", "components": [
      {"type": "Probe", "settings": {"segments": 100000, "label": "kept"}}]}})");
  testing::LogCapture log;
  SceneObject* o = Instantiate("Levels/Huge");
  ASSERT_NE(o, nullptr);
  // 100000 lies outside the declared range of 0 to 1000. The value is rejected rather than
  // clamped, so the field keeps its initial 2 and not 1000.
  EXPECT_EQ(o->GetComponent<Probe>()->segments, 2);
  EXPECT_EQ(o->GetComponent<Probe>()->label, "kept");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template 'Levels/Huge'")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "segments: must be from 0 to 1000")) << log.Dump();
}

TEST_F(TemplateTest, TemplatesIncludingThemselvesAreRefused) {
  Write("Self.json", R"({"object": {"name": "Self", "children": [{"template": "Self"}, {"name": "Leaf"}]}})");
  Write("A.json", R"({"object": {"name": "A", "children": [{"template": "B"}, {"template": "B"}]}})");
  Write("B.json", R"({"object": {"name": "B", "children": [{"template": "A"}, {"template": "Leaf"}]}})");
  Write("Leaf.json", R"({"object": {"name": "Leaf"}})");
  testing::LogCapture log;
  SceneObject* self = Instantiate("Self");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->GetTransform().ChildCount(), 1) << "the self-include is left out, the rest is built";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "includes 'Self', which includes it again")) << log.Dump();

  // A includes B twice, and each B tries to include A again. Only that inner include is refused,
  // so both B objects remain, each with its Leaf as the single child.
  SceneObject* a = Instantiate("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetTransform().ChildCount(), 2);
  EXPECT_EQ(a->GetTransform().GetChild(0)->ChildCount(), 1) << "B keeps its leaf";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "('A' -> 'B' -> 'A')")) << log.Dump();
  // The same template twice side by side is no cycle.
  Write("Pair.json", R"({"object": {"name": "Pair", "children": [{"template": "Leaf"}, {"template": "Leaf"}]}})");
  // A refusal based on every template seen so far, rather than on the chain of includes still
  // open, would drop the second Leaf here.
  EXPECT_EQ(Instantiate("Pair")->GetTransform().ChildCount(), 2);
}

TEST_F(TemplateTest, OneInstantiationCreatesABoundedNumberOfObjects) {
  // Ten includes of ten includes of ... : 10^5 leaves from a few lines of content.
  for (int level = 0; level < 5; ++level) {
    std::string children;
    // File L0 includes L1 ten times, L1 includes L2 ten times, and so on to L5. Unbounded, that is
    // 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 objects, over the limit of 50000.
    for (int i = 0; i < 10; ++i) children += std::string(i ? "," : "") + R"({"template": "L)" + std::to_string(level + 1) + "\"}";
    Write("L" + std::to_string(level) + ".json", R"({"object": {"name": "N", "children": [)" + children + "]}}");
  }
  Write("L5.json", R"({"object": {"name": "Leaf"}})");
  testing::LogCapture log;
  ASSERT_NE(Instantiate("L0"), nullptr);
  // The limit is reported once for the whole instantiation, not once for each object left out.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "creates more than " + std::to_string(MAX_TEMPLATE_OBJECTS) + " objects"));
}

TEST_F(TemplateTest, LinksLeadingOutOfTheAssetsFolderAreRefused) {
  // A sibling whose name starts with the assets folder's name is still outside it.
  const fs::path sibling = dir.string() + "-sibling";
  fs::create_directories(sibling);
  std::ofstream(sibling / "secret.txt") << "s3cret";
  fs::create_symlink(sibling / "secret.txt", dir / "leak.txt");
  Write("Inside/real.txt", "fine");
  // This link stays inside the assets folder, so it must still load: what matters is where a link
  // leads, not that it is a link.
  fs::create_symlink(dir / "Inside" / "real.txt", dir / "alias.txt");
  testing::LogCapture log;
  EXPECT_EQ(Resources::LoadText("leak"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the assets folder")) << log.Dump();
  EXPECT_EQ(Resources::LoadText("alias"), "fine");
  // The sibling lies beside the fixture's folder, so TearDown does not remove it.
  fs::remove_all(sibling);
}

TEST_F(TemplateTest, ScenesLoadFromAssetsWithReferencesAcrossRoots) {
  Write("Scenes/Test Scene.json", R"({"objects": [
      {"name": "Camera"},
      {"name": "Logic", "components": [{"type": "Probe", "settings": {"label": "logic", "target": "Camera"}}]}]})");
  UseAssetScenes(engine);
  engine.LoadScene("Test Scene");
  Scene* s = engine.GetScene("Test Scene");
  ASSERT_NE(s, nullptr);
  Probe* p = engine.FindObjectOfType<Probe>();
  ASSERT_NE(p, nullptr);
  // The path starts at the scene's roots, so a component under "Logic" can name the separate root
  // "Camera".
  EXPECT_EQ(p->target.Get(), &s->FindRoot("Camera")->GetTransform());
}

// Records the arguments of the "Open" events it accepts. Returning false for any other name is
// what makes a binding count as not handled.
class Door : public Component {
 public:
  EventBinding onOpen;
  std::vector<std::string> heard;
  static void Describe(serial::Fields<Door>& f) { f("onOpen", &Door::onOpen); }
  bool OnEvent(const std::string& name, const std::string& argument) override {
    if (name != "Open") return false;
    heard.push_back(argument);
    return true;
  }
};

TEST_F(TemplateTest, EventBindingsCallHandlersByPath) {
  ComponentRegistry::Register<Door>("Door");
  Write("Doors.json", R"({"object": {"name": "Hall", "components": [{"type": "Door", "settings": {"onOpen": [
      {"target": "Left", "component": "Door", "operation": "Open", "argument": "a"},
      {"target": "Right", "component": "Door", "operation": "Close"},
      {"target": "Right", "operation": "Open", "argument": "b"}]}}],
    "children": [{"name": "Left", "components": [{"type": "Door"}]}, {"name": "Right", "components": [{"type": "Door"}]}]}})");
  SceneObject* hall = Instantiate("Doors");
  ASSERT_NE(hall, nullptr);
  testing::LogCapture log;
  // Three bindings are invoked and two are handled: "Close" is turned down by the right door, yet
  // the binding after it still runs. That last one names no component and still reaches the Door
  // on its target.
  EXPECT_EQ(hall->GetComponent<Door>()->onOpen.Invoke(), 2);
  EXPECT_EQ(hall->FindChild("Left")->GetComponent<Door>()->heard, std::vector<std::string>{"a"});
  EXPECT_EQ(hall->FindChild("Right")->GetComponent<Door>()->heard, std::vector<std::string>{"b"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Close' not handled"));
}

// The file gives only "refill", so lives keeps the 5 from its initializer while refill goes from
// 900 to 60. A second load returns the same object, and an absent file gives nullptr.
TEST_F(TemplateTest, DataAssetsPopulateOverDefaults) {
  struct Settings {
    int lives = 5;
    float refill = 900;
    static void Describe(serial::Fields<Settings>& f) {
      f("lives", &Settings::lives);
      f("refill", &Settings::refill);
    }
  };
  Write("Settings/Lives.json", R"({"refill": 60})");
  auto s = Resources::Load<Settings>("Settings/Lives");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lives, 5);
  EXPECT_EQ(s->refill, 60);
  EXPECT_EQ(Resources::Load<Settings>("Settings/Lives"), s);  // cached
  EXPECT_EQ(Resources::Load<Settings>("Settings/None"), nullptr);
}

}  // namespace
}  // namespace platform
