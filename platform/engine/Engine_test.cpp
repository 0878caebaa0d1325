/*
 * Runs a real engine a frame at a time and compares the exact order of hooks, scene switches,
 * transform values and clock readings with what is expected. Many tests build objects with Make,
 * hang recorders on them, call Step or Frame, and then match the journal. All recorders of a test
 * write to that one journal, so it is often cleared between the setup and the part being checked.
 * Creation hooks run as soon as a component joins an active object outside a batch, while starts,
 * ticks and queued destroys need a frame, so the tests step before they look for those.
 */
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Instance.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/testing/Recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

class Lifecycle : public testing::EngineTest {
 protected:
  // The label prefixes what this recorder writes: "x" gives "x.Created", "x.Enabled" and so on,
  // which keeps several recorders apart in the shared journal.
  Recorder& Rec(SceneObject& o, const std::string& label) { return o.AddComponent<Recorder>(journal, label); }
};

TEST_F(Lifecycle, BatchBuildsTheWholeTreeBeforeCreationHooksDepthFirst) {
  engine.BeginBatch();
  SceneObject& root = Make("root");
  SceneObject& a = Make("a", &root);
  SceneObject& a1 = Make("a1", &a);
  SceneObject& b = Make("b", &root);
  Rec(root, "r1");
  Rec(root, "r2");
  Rec(a, "a");
  Rec(a1, "a1");
  Rec(b, "b");
  EXPECT_TRUE(journal.empty());
  engine.EndBatch();
  // Each component is created and enabled before the next one is created, so r1 is already enabled
  // when r2 gets its creation hook.
  EXPECT_THAT(journal, ElementsAre("r1.Created", "r1.Enabled", "r2.Created", "r2.Enabled", "a.Created", "a.Enabled",
                                   "a1.Created", "a1.Enabled", "b.Created", "b.Enabled"));
  journal.clear();
  Step();
  // Starts are not part of EndBatch; they wait for the next frame and then follow the order of
  // creation.
  EXPECT_THAT(journal, ElementsAre("r1.Start", "r2.Start", "a.Start", "a1.Start", "b.Start"));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivationAndStartsOnce) {
  SceneObject& o = Make("o");
  o.SetActive(false);
  Rec(o, "x");
  Step();
  EXPECT_TRUE(journal.empty());
  o.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled"));
  Step();
  o.SetActive(false);
  o.SetActive(true);
  Step();
  // The second switch off and on brings only Disabled and Enabled: creation and start happen once
  // in a component's life.
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Start", "x.Disabled", "x.Enabled"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabled) {
  SceneObject& o = Make("o");
  // The object is switched off first so that SetEnabled(false) comes before creation; on an active
  // object, adding the recorder would already have created and enabled it.
  o.SetActive(false);
  Recorder& r = Rec(o, "x");
  r.SetEnabled(false);
  o.SetActive(true);
  Step();
  EXPECT_THAT(journal, ElementsAre("x.Created"));
  r.SetEnabled(true);
  Step();
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Start"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  SceneObject& o = Make("o");
  Recorder& r = Rec(o, "x");
  Ref<SceneObject> ref(&o);
  Ref<Recorder> rref(&r);
  Step();
  engine.Destroy(o);
  // Outside a frame too, Destroy only queues: the handle stays good and the object just reports
  // that it is queued, until the next frame ends.
  EXPECT_TRUE(ref);
  EXPECT_TRUE(o.IsDestroyQueued());
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  // IsDestroyed tells a handle whose object is gone from one that was never set; both test as
  // false.
  EXPECT_TRUE(ref.IsDestroyed());
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Start", "x.Disabled", "x.Destroyed"));
}

TEST_F(Lifecycle, ObjectDestroyedBeforeItStartedNeverStartsOrTicks) {
  SceneObject& o = Make("o");
  Recorder& r = Rec(o, "x");
  r.recordFrames = true;
  engine.Destroy(o);
  Step(3);
  // The destroy itself waits for the end of the first frame, but being queued is enough to keep
  // the component from starting or ticking in it. A component that has already started still ticks
  // in that frame, as the next test shows.
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Disabled", "x.Destroyed"));
}

TEST_F(Lifecycle, DestroyedComponentStopsTicking) {
  SceneObject& o = Make("o");
  Recorder& r = Rec(o, "x");
  r.recordFrames = true;
  Step();
  engine.Destroy(r);
  journal.clear();
  // 0.02 s is one physics step, so the frame of the destroy includes OnPhysicsStep as well as the
  // frame hooks.
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // The frame of the destroy still ticked it; nothing after.
  EXPECT_THAT(journal, ElementsAre("x.Physics", "x.Frame", "x.Late", "x.Disabled", "x.Destroyed"));
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, PerFrameHooksInFrameOrder) {
  SceneObject& o = Make("o");
  Recorder& r = Rec(o, "x");
  r.recordFrames = true;
  engine.Frame(0.05f);  // two and a half physics steps
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Start", "x.Physics", "x.Physics", "x.Frame", "x.Late"));
  journal.clear();
  engine.Frame(0.01f);  // the carried half step completes one more
  EXPECT_THAT(journal, ElementsAre("x.Physics", "x.Frame", "x.Late"));
}

TEST_F(Lifecycle, ApplicationEventsReachActiveComponents) {
  SceneObject& o = Make("o");
  Rec(o, "x");
  SceneObject& off = Make("off");
  Rec(off, "off");
  off.SetActive(false);
  // Drops the creation entries and the "off.Disabled" of the setup, so that only the application
  // events are matched.
  journal.clear();
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
  EXPECT_THAT(journal, ElementsAre("x.Unfocus", "x.Pause", "x.Quit"));
}

// Throws from one hook, the first time it is called.
class Faulty : public Component {
 public:
  enum class Hook { Start, Physics, Frame, Late };
  explicit Faulty(Hook hook) : _hook(hook) {}
  int calls = 0;

 protected:
  void OnStart() override { Maybe(Hook::Start); }
  void OnPhysicsStep() override { Maybe(Hook::Physics); }
  void OnFrame() override { Maybe(Hook::Frame); }
  void OnLateFrame() override { Maybe(Hook::Late); }

 private:
  void Maybe(Hook hook) {
    if (hook != _hook) return;
    // Counted before the throw, and every matching call throws. The count therefore stays at 1
    // only if the engine stops calling the component after its first failure.
    ++calls;
    throw std::runtime_error("broken on purpose");
  }
  Hook _hook;
};

TEST_F(Lifecycle, AComponentThatThrowsInAHookIsLoggedAndDisabledAndTheFrameGoesOn) {
  const struct {
    Faulty::Hook hook;
    const char* name;
  } cases[] = {{Faulty::Hook::Start, "OnStart"},
               {Faulty::Hook::Physics, "OnPhysicsStep"},
               {Faulty::Hook::Frame, "OnFrame"},
               {Faulty::Hook::Late, "OnLateFrame"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& level = Make("Level");
    SceneObject& broken = Make("Broken", &level);
    Faulty& faulty = broken.AddComponent<Faulty>(c.hook);
    // The recorder sits on the same object as the faulty component and was added after it. Its
    // entries show that only the component is disabled, not the object, and that the walk goes on
    // past the one that threw.
    Recorder& neighbour = Rec(broken, "n");
    neighbour.recordFrames = true;
    // Takes in the expected error; a logged error that no test captures counts as a test failure.
    testing::LogCapture log;
    journal.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(faulty.calls, 1);
    EXPECT_FALSE(faulty.Enabled());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    const std::string& line = log.Lines().back().text;
    // rfind with position 0 can match only at the very start, so this checks that the line begins
    // with the constant.
    EXPECT_EQ(line.rfind(Engine::HOOK_FAILURE, 0), 0u) << line;
    for (const char* part : {c.name, "Level/Broken", "Faulty", "broken on purpose", "disabled"})
      EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_THAT(journal, ElementsAre("n.Start", "n.Physics", "n.Frame", "n.Late")) << "the others ran in the same frame";
    journal.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(faulty.calls, 1) << "a disabled component is not called again";
    EXPECT_THAT(journal, ElementsAre("n.Physics", "n.Frame", "n.Late"));
    // Removes the whole tree so that the recorder of this case does not write into the journal of
    // the next one.
    engine.DestroyNow(level);
  }
}

TEST_F(Lifecycle, AThrowingHookFailsATestThatDoesNotCaptureTheLog) {
  Make("o").AddComponent<Faulty>(Faulty::Hook::Frame);
  // Without a LogCapture the engine's error log itself becomes a nonfatal test failure. The macro
  // expects that failure and checks its text, so a hook that throws cannot go unnoticed in other
  // tests.
  EXPECT_NONFATAL_FAILURE(engine.Frame(DT), "Engine: a component threw in OnFrame");
}

TEST(Ref, StaleHandleStaysNullAfterSlotReuse) {
  Engine engine;
  Ref<SceneObject> never;
  EXPECT_FALSE(never.IsDestroyed());
  EXPECT_FALSE(never.IsSet());
  SceneObject& a = engine.CreateObject("a");
  Ref<SceneObject> ra(&a);
  ObjectId oldId = ra.RawId();
  engine.DestroyNow(a);
  EXPECT_TRUE(ra.IsDestroyed());
  // New objects reuse freed slots; the old handle must not see them.
  bool reused = false;
  // An object and its transform have a slot each, so destroying one object frees two. Either slot
  // may be handed out first, so the loop makes up to eight objects and accepts a match with the
  // object or its transform.
  for (int i = 0; i < 8 && !reused; ++i) {
    SceneObject& b = engine.CreateObject("b");
    reused = b.Id().slot == oldId.slot || b.GetTransform().Id().slot == oldId.slot;
  }
  EXPECT_TRUE(reused);
  EXPECT_EQ(ra.Get(), nullptr);
  // Get() gives null for a stale handle, while the arrow throws, so code that skips the check gets
  // an exception rather than a null pointer.
  EXPECT_THROW((void)ra->Name(), MisuseError);
}

// Not derived from Component, so finding it shows that lookups also work for an interface a
// component merely implements.
struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};
class Greeter : public Component, public IGreeter {
 public:
  int Greet() override { return 7; }
};

TEST_F(Lifecycle, LookupsByInterfaceInParentsChildrenAndScenes) {
  SceneObject& root = Make("root");
  SceneObject& child = Make("child", &root);
  SceneObject& grandchild = Make("grandchild", &child);
  child.AddComponent<Greeter>();
  EXPECT_EQ(root.GetComponentInChildren<IGreeter>()->Greet(), 7);
  EXPECT_NE(grandchild.GetComponentInParent<IGreeter>(), nullptr);
  // GetComponent looks at the object itself; the Greeter sits on the parent, which only the
  // InParent lookup reaches.
  EXPECT_EQ(grandchild.GetComponent<IGreeter>(), nullptr);
  child.SetActive(false);
  // Lookups pass over inactive objects unless called with true, both below one object and across
  // the scenes.
  EXPECT_EQ(root.GetComponentInChildren<IGreeter>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<IGreeter>(true), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<IGreeter>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<IGreeter>(true), nullptr);
  child.SetActive(true);
  Ref<IGreeter> handle(engine.FindObjectOfType<IGreeter>());
  EXPECT_TRUE(handle);
  EXPECT_EQ(engine.Find("root/child/grandchild"), &grandchild);
  // A bare name also finds an object deep in a tree, not just a root.
  EXPECT_EQ(engine.Find("grandchild"), &grandchild);
  grandchild.SetTag("Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &grandchild);
}

// Lookups are remembered, found or not, only until the components change: several types
// asked in turn, with components added, destroyed and a transform replaced between.
TEST_F(Lifecycle, RememberedLookupsFollowChangesOfTheComponents) {
  SceneObject& o = Make("o");
  // Asking before the component exists makes the object remember "not found" for both types;
  // AddComponent has to drop that answer or the next lookups would still give null.
  EXPECT_EQ(o.GetComponent<IGreeter>(), nullptr);
  EXPECT_EQ(o.GetComponent<Greeter>(), nullptr);
  Greeter& greeter = o.AddComponent<Greeter>();
  EXPECT_EQ(o.GetComponent<IGreeter>(), &greeter);
  EXPECT_EQ(o.GetComponent<Greeter>(), &greeter);
  EXPECT_EQ(o.GetComponent<Transform>(), &o.GetTransform());
  EXPECT_EQ(o.GetComponent<IGreeter>(), &greeter);
  engine.DestroyNow(greeter);
  EXPECT_EQ(o.GetComponent<IGreeter>(), nullptr);
  EXPECT_EQ(o.GetComponent<Greeter>(), nullptr);
  class OtherTransform : public Transform {};
  // Adding a component derived from Transform takes the place of the object's first transform, so
  // the lookup remembered above must not be given again.
  OtherTransform& replaced = o.AddComponent<OtherTransform>();
  EXPECT_EQ(o.GetComponent<Transform>(), &replaced);
}

// ---- scenes ----

class Scenes : public Lifecycle {
 protected:
  void SetUp() override {
    // The builders run when a scene is loaded, not here, and reach the fixture's journal through
    // the captured this.
    engine.RegisterScene("A", [this](Scene& s) {
      SceneObject& o = s.CreateObject("a-root");
      Rec(o, "a");
    });
    engine.RegisterScene("B", [this](Scene& s) {
      SceneObject& o = s.CreateObject("b-root");
      Rec(o, "b");
    });
  }
};

TEST_F(Scenes, SingleLoadRunsOldHooksBeforeNewCreationAndKeepsPersistentObjects) {
  engine.LoadScene("A");
  SceneObject& keeper = Make("keeper");
  Rec(keeper, "k");
  engine.DontDestroyOnLoad(keeper);
  Step();
  journal.clear();
  int loaded = 0;
  connections.push_back(engine.AddSceneLoadedListener([&](Scene& s, LoadSceneMode) {
    ++loaded;
    journal.push_back("loaded " + s.Name());
  }));
  Step();
  engine.LoadScene("B");  // outside a frame: at once
  // The old scene is disabled and destroyed completely before the new one is created, and
  // listeners are told last, after the creation hooks. The keeper adds no entry, since a
  // persistent object is neither disabled nor created again by a switch.
  EXPECT_THAT(journal, ElementsAre("a.Disabled", "a.Destroyed", "b.Created", "b.Enabled", "loaded B"));
  EXPECT_EQ(engine.ActiveScene()->Name(), "B");
  EXPECT_TRUE(keeper.IsPersistent());
  EXPECT_EQ(engine.Find("keeper"), &keeper);
  EXPECT_EQ(engine.GetScene("A"), nullptr);
}

class SwitchOnFrame : public Component {
 public:
  void OnFrame() override {
    // The flag makes the request happen once: its owner is persistent and outlives the switch, so
    // it would otherwise load B again every frame.
    if (!done) Owner().GetEngine().LoadScene("B");
    done = true;
  }
  bool done = false;
};

TEST_F(Scenes, LoadInsideAFrameSwitchesAtItsEnd) {
  engine.LoadScene("A");
  SceneObject& keeper = Make("keeper");
  engine.DontDestroyOnLoad(keeper);
  keeper.AddComponent<SwitchOnFrame>();
  Step();
  EXPECT_EQ(engine.ActiveScene()->Name(), "B");
}

TEST_F(Scenes, AdditiveAndAsyncLoadsPolledOverFrames) {
  engine.LoadScene("A");
  // Even when asked for outside a frame, an asynchronous load is spread over frames: after one
  // step there is some progress, after two the scene is there.
  auto op = engine.LoadSceneAsync("B", LoadSceneMode::Additive);
  EXPECT_FALSE(op->IsDone());
  Step();
  EXPECT_FALSE(op->IsDone());
  EXPECT_GT(op->Progress(), 0.0f);
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(engine.GetScene("A"), nullptr);
  EXPECT_NE(engine.GetScene("B"), nullptr);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(engine.ActiveScene()->Name(), "A");
  auto unload = engine.UnloadSceneAsync("B");
  Step();
  // Unloading is spread in the same way, so B is still loaded after the first step.
  EXPECT_NE(engine.GetScene("B"), nullptr);
  Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(engine.GetScene("B"), nullptr);
}

TEST_F(Scenes, HeldActivationWaitsAtNinetyPercent) {
  auto op = engine.LoadSceneAsync("A");
  op->allowSceneActivation = false;
  // Four steps are twice what the additive load above needed, so only the held activation keeps
  // this one at 0.9. Once it is released, one more step finishes it.
  Step(4);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->IsDone());
}

TEST_F(Scenes, UnknownSceneIsALoggedError) {
  testing::LogCapture log;
  engine.LoadScene("Nope");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
}

// ---- single instance ----

class Solo : public Component {
 public:
  void OnCreated() override { claimed = Instance<Solo>::Claim(*this, true); }
  void OnDestroyed() override { Instance<Solo>::Release(*this); }
  bool claimed = false;
};

TEST_F(Lifecycle, SingleInstanceFirstWinsAndSlotIsFreedWithIt) {
  Instance<Solo>::ResetForTests();
  SceneObject& a = Make("a");
  Solo& first = a.AddComponent<Solo>();
  SceneObject& b = Make("b");
  Solo& second = b.AddComponent<Solo>();
  EXPECT_TRUE(first.claimed);
  EXPECT_FALSE(second.claimed);
  EXPECT_TRUE(a.IsPersistent());
  // Nothing here destroys the second object: the lost claim leads to that, and the frame has to
  // end before it is gone. The first object's persistence comes from its claim too.
  Step();
  EXPECT_EQ(Instance<Solo>::Get(), &first);
  EXPECT_EQ(engine.Find("b"), nullptr);
  engine.DestroyNow(a);
  EXPECT_EQ(Instance<Solo>::Get(), nullptr);
  // OnDestroyed released the slot, so a later component can win it again.
  SceneObject& c = Make("c");
  EXPECT_TRUE(c.AddComponent<Solo>().claimed);
}

class MovesItselfToTheRoot : public Component {
 protected:
  // Leaves the parent's list of children while the batch is walking it. If the walk used the live
  // list by index, the sibling would slide into the mover's place at index 0 and be skipped; the
  // engine walks a snapshot instead.
  void OnCreated() override { GetTransform().SetParent(nullptr); }
};

TEST_F(Lifecycle, ChildMovingItselfDoesNotSkipItsSibling) {
  engine.BeginBatch();
  SceneObject& root = Make("root");
  Make("mover", &root).AddComponent<MovesItselfToTheRoot>();
  Rec(Make("sibling", &root), "sibling");
  engine.EndBatch();
  EXPECT_THAT(journal, ElementsAre("sibling.Created", "sibling.Enabled"));
}

// ---- transforms ----

TEST_F(Lifecycle, TransformWorldPoseThroughParents) {
  SceneObject& parent = Make("p");
  SceneObject& child = Make("c", &parent);
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(math::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The quarter turn about y takes the child's +z offset to +x and the scale doubles it, so x is
  // 10 + 2 = 12.
  EXPECT_TRUE(math::Approximately(child.GetTransform().Position(), {12, 0, 0}, 1e-4f));
  EXPECT_TRUE(math::Approximately(child.GetTransform().Forward(), {1, 0, 0}, 1e-4f));
  uint64_t v = child.GetTransform().WorldVersion();
  parent.GetTransform().SetPosition({0, 0, 0});
  // The child's own values did not change; moving the parent is enough to give it a new world
  // version.
  EXPECT_NE(child.GetTransform().WorldVersion(), v);
  EXPECT_TRUE(math::Approximately(child.GetTransform().Position(), {2, 0, 0}, 1e-4f));
  // Reparenting keeps the world pose unless told otherwise.
  child.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(math::Approximately(child.GetTransform().Position(), {2, 0, 0}, 1e-4f));
  // The child had local scale 1 under a parent of scale 2, so keeping its world pose at the root
  // makes its local scale 2.
  EXPECT_TRUE(math::Approximately(child.GetTransform().LocalScale(), {2, 2, 2}, 1e-4f));
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  // With false the local values are kept instead, so the same (2, 0, 0) now counts relative to the
  // parent.
  EXPECT_TRUE(math::Approximately(child.GetTransform().LocalPosition(), {2, 0, 0}, 1e-4f));
  // A transform cannot be put below its own child, as that would close a cycle.
  EXPECT_THROW(parent.GetTransform().SetParent(&child.GetTransform()), MisuseError);
}

// A change far up reaches the pose and version of what is far below, both ways round
// the caches (asked before and after the change), and a change below leaves what is
// above alone.
TEST_F(Lifecycle, ChangesReachEveryTransformBelowAndNoneAbove) {
  SceneObject& root = Make("root");
  SceneObject* o = &root;
  for (int i = 0; i < 5; ++i) {
    // o moves down to the object just made, so the five form a chain; one unit of x each puts the
    // leaf at 5.
    o = &Make("c" + std::to_string(i), o);
    o->GetTransform().SetLocalPosition({1, 0, 0});
  }
  Transform& leaf = o->GetTransform();
  EXPECT_TRUE(math::Approximately(leaf.Position(), {5, 0, 0}, 1e-4f));
  const uint64_t leafVersion = leaf.WorldVersion();
  const uint64_t rootVersion = root.GetTransform().WorldVersion();
  root.GetTransform().SetRotation(math::Euler(0, 90, 0));
  EXPECT_NE(leaf.WorldVersion(), leafVersion);
  // The quarter turn takes +x to -z, so a distance of 5 along x becomes z = -5.
  EXPECT_TRUE(math::Approximately(leaf.Position(), {0, 0, -5}, 1e-4f));
  leaf.SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(math::Approximately(leaf.Position(), {0, 0, -6}, 1e-4f));
  EXPECT_NE(root.GetTransform().WorldVersion(), rootVersion);
  const uint64_t rootAfter = root.GetTransform().WorldVersion();
  // The leaf's parent is 4 from the root and stays there; doubling its scale stretches only the
  // leaf's offset of 2 to 4, which gives 4 + 4 = 8.
  leaf.Parent()->SetLocalScale({2, 2, 2});
  EXPECT_EQ(root.GetTransform().WorldVersion(), rootAfter);
  EXPECT_TRUE(math::Approximately(leaf.Position(), {0, 0, -8}, 1e-4f));
  EXPECT_TRUE(leaf.HasChanged());
  leaf.ClearHasChanged();
  EXPECT_FALSE(leaf.HasChanged());
  root.GetTransform().SetPosition({0, 1, 0});
  // A change of an ancestor also sets the flag on what is below it.
  EXPECT_TRUE(leaf.HasChanged());
}

// A module's list holds each transform whose own values changed once, in order of first
// change, whatever the other lists have drained; the destroyed are skipped.
TEST_F(Lifecycle, MovedTransformsListEachChangedTransformOnce) {
  SceneObject& parent = Make("p");
  SceneObject& child = Make("c", &parent);
  SceneObject& other = Make("o");
  SceneObject& gone = Make("g");
  MovedTransforms first(engine), second(engine);
  auto names = [](MovedTransforms& list) {
    std::vector<std::string> out;
    list.Drain([&](Transform& t) { out.push_back(t.Owner().Name()); });
    return out;
  };
  parent.GetTransform().SetPosition({1, 0, 0});
  gone.GetTransform().SetPosition({1, 0, 0});
  parent.GetTransform().SetPosition({2, 0, 0});
  other.GetTransform().SetLocalScale({2, 2, 2});
  engine.DestroyNow(gone);
  // p changed twice but is listed once, at its first change. c is missing although its parent
  // moved, because only a change of its own values counts.
  EXPECT_THAT(names(first), ElementsAre("p", "o"));
  child.GetTransform().SetLocalPosition({0, 1, 0});
  parent.GetTransform().SetPosition({3, 0, 0});
  EXPECT_THAT(names(first), ElementsAre("c", "p"));
  // Draining the first list took nothing from the second, which still holds everything since it
  // was made: p keeps its early place and its later move adds no entry.
  EXPECT_THAT(names(second), ElementsAre("p", "o", "c"));
  EXPECT_TRUE(names(first).empty());
}

TEST_F(Lifecycle, ReparentingUnderANonUniformScaleKeepsTheWorldScaleOnEachAxis) {
  SceneObject& parent = Make("p");
  parent.GetTransform().SetLocalScale({2, 4, 8});
  SceneObject& child = Make("c");
  child.GetTransform().SetLocalScale({1, 2, 4});
  child.GetTransform().SetParent(&parent.GetTransform());
  // World scale (1, 2, 4) divided by the parent's (2, 4, 8) gives 0.5 on each axis.
  EXPECT_TRUE(math::Approximately(child.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}, 1e-5f));
  EXPECT_TRUE(math::Approximately(child.GetTransform().LossyScale(), {1, 2, 4}, 1e-5f));

  SceneObject& turned = Make("t");
  turned.GetTransform().SetRotation(math::Euler(0, 90, 0));
  child.GetTransform().SetParent(&turned.GetTransform());
  // The child keeps facing world +z under the turned parent, so its local rotation has to take up
  // the opposite turn.
  EXPECT_TRUE(math::Approximately(child.GetTransform().Forward(), {0, 0, 1}, 1e-5f));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  SceneObject& off = Make("off");
  off.SetActive(false);
  SceneObject& o = Make("o");
  Rec(o, "x");
  o.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(o.ActiveInHierarchy());
  // Created and Enabled come from adding the recorder while the object was still active; the
  // reparent itself then disables it at once, without a frame.
  EXPECT_THAT(journal, ElementsAre("x.Created", "x.Enabled", "x.Disabled"));
}


// While a tree is built, moving a subtree under an inactive parent (or back out) must
// settle the flags of the whole subtree, as switching the subtree's own flag does: a
// grandchild left active would get its hooks at the batch's end.
TEST_F(Lifecycle, AReparentInsideABatchSettlesTheWholeSubtreeLikeSetActive) {
  engine.BeginBatch();
  SceneObject& off = Make("off");
  off.SetActive(false);
  SceneObject& moved = Make("moved");
  SceneObject& grandchild = Make("grandchild", &moved);
  SceneObject& back = Make("back");
  SceneObject& backChild = Make("backChild", &back);
  // The recorders sit one level below the objects that move, since a reparent that settled only
  // the moved object would go wrong there.
  Rec(grandchild, "g");
  Rec(backChild, "b");
  moved.GetTransform().SetParent(&off.GetTransform());
  back.GetTransform().SetParent(&off.GetTransform());
  back.GetTransform().SetParent(nullptr);
  EXPECT_FALSE(moved.ActiveInHierarchy());
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  EXPECT_TRUE(back.ActiveInHierarchy());
  EXPECT_TRUE(backChild.ActiveInHierarchy());
  engine.EndBatch();
  EXPECT_THAT(journal, ElementsAre("b.Created", "b.Enabled"));
  journal.clear();
  // The grandchild got no hooks at the batch's end, so its first activation now creates it.
  off.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("g.Created", "g.Enabled"));
}

// Modules run within a phase in their declared order, whichever was made first.
class OrderedModule : public IEngineModule {
 public:
  explicit OrderedModule(Engine&) {}
  int PhaseOrder() const override { return order; }
  void OnInput() override { journal->push_back(name); }
  int order = ModuleOrder::DEFAULT;
  std::string name;
  // Has to be set before the first frame, because OnInput writes through it without a check.
  Journal* journal = nullptr;
};
// Modules are found by type, one of each, so two of them need two types even though they behave
// alike.
struct LateModule : OrderedModule {
  using OrderedModule::OrderedModule;
};
struct EarlyModule : OrderedModule {
  // Set in the constructor because Module() places the module as soon as it is built. INPUT - 1 is
  // 199, ahead of the default 1000 that LateModule keeps.
  explicit EarlyModule(Engine& e) : OrderedModule(e) { order = ModuleOrder::INPUT - 1; }
};

TEST_F(Lifecycle, ModulesRunInTheirDeclaredOrderWithinAPhase) {
  // Made first on purpose: order of creation alone would put "late" in front.
  LateModule& late = engine.Module<LateModule>();
  late.name = "late";
  late.journal = &journal;
  EarlyModule& early = engine.Module<EarlyModule>();
  early.name = "early";
  early.journal = &journal;
  Step();
  EXPECT_THAT(journal, ElementsAre("early", "late"));
}
// A hook switching another tree off while a tree is switched off (nested deactivation).
class SwitchesOff : public Component {
 public:
  Ref<SceneObject> other;

 protected:
  void OnDisabled() override {
    if (SceneObject* o = other.Get()) o->SetActive(false);
  }
};

TEST_F(Lifecycle, SwitchingTreesOnAndOffAllocatesNothingOnceWarmAndNests) {
  SceneObject& a = Make("a");
  for (int i = 0; i < 3; ++i) Rec(Make("child", &a), "a" + std::to_string(i));
  SceneObject& b = Make("b");
  Rec(Make("child", &b), "b");
  // Sits on a itself, so its OnDisabled runs before the hooks of a's children and b is switched
  // off in the middle of a's walk. That is why "b.Disabled" comes first below.
  a.AddComponent<SwitchesOff>().other = &b;
  // The warm-up lets the buffers of both nesting levels grow. b is switched on again by hand, as
  // switching a on does not bring it back.
  for (int round = 0; round < 2; ++round) {
    a.SetActive(false);
    a.SetActive(true);
    b.SetActive(true);
  }
  journal.clear();
  testing::AllocationCounter allocations;
  a.SetActive(false);
  // Read before the checks, which may allocate memory themselves.
  const size_t allocated = allocations.Count();
  EXPECT_FALSE(b.ActiveInHierarchy()) << "switched off from a hook of a";
  EXPECT_THAT(journal, ElementsAre("b.Disabled", "a0.Disabled", "a1.Disabled", "a2.Disabled"));
  EXPECT_EQ(allocated, 0u);
}

// ---- time ----

TEST_F(Lifecycle, FrameWorkAddedByFrameWorkRunsFromTheNextFrame) {
  std::vector<std::string> ran;
  engine.AddFrameWork([&] {
    ran.push_back("first");
    // True only in the first call, so the 64 hooks are added once. That many additions would make
    // a growing vector move the very function that is running; a deque leaves it in place. Only
    // the one with i == 0 records anything, hence a single "added".
    if (ran.size() == 1)
      for (int i = 0; i < 64; ++i) engine.AddFrameWork([&ran, i] { if (i == 0) ran.push_back("added"); });
  });
  Step();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(Lifecycle, TimeScaleAndWallClock) {
  engine.SetWallClockTicks(WallClock::UnixSecondsToTicks(1'000'000));
  Time::SetTimeScale(0.5f);
  Step(60);
  // Sixty steps make one unscaled second, which a time scale of 0.5 turns into half a second of
  // game time. The wall clock follows the unscaled time and so moves from 1,000,000 to 1,000,001.
  EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-4);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-4);
  EXPECT_EQ(Time::FrameCount(), 60u);
  EXPECT_EQ(WallClock::UtcNowUnixSeconds(), 1'000'001);
  engine.AdvanceWallClock(-3600);
  EXPECT_EQ(WallClock::UtcNowUnixSeconds(), 1'000'001 - 3600);
  int64_t t;
  ASSERT_TRUE(WallClock::TryParseIso8601("2026-12-26T08:00:00Z", t));
  EXPECT_EQ(t, 1798272000);
  EXPECT_FALSE(WallClock::TryParseIso8601("yesterday", t));
  EXPECT_EQ(WallClock::UnixSecondsToTicks(0), WallClock::UNIX_EPOCH_TICKS);
  // One tick before the epoch rounds down to -1; dividing with truncation would give 0.
  EXPECT_EQ(WallClock::TicksToUnixSeconds(WallClock::UNIX_EPOCH_TICKS - 1), -1);
  // Headless runs are on UTC until a test sets a zone.
  EXPECT_EQ(WallClock::LocalOffsetSeconds(), 0);
  engine.SetLocalTimeOffset(-(3 * 3600 + 1800));
  // -(10800 + 1800) = -12600: a zone west of UTC has a negative offset, and half hours are
  // allowed.
  EXPECT_EQ(WallClock::LocalOffsetSeconds(), -12600);
  engine.ClearLocalTimeOffset();
  EXPECT_EQ(WallClock::LocalOffsetSeconds(), 0);
}

class Spinner : public Component {
 public:
  // Does plain arithmetic and writes no journal, so an allocation counted in the test below is not
  // its own.
  void OnFrame() override { angle += Time::DeltaTime(); }
  void OnPhysicsStep() override { steps++; }
  float angle = 0;
  int steps = 0;
};

TEST_F(Lifecycle, SteadyStateFramesDoNotAllocate) {
  for (int i = 0; i < 100; ++i) Make("s" + std::to_string(i)).AddComponent<Spinner>();
  for (int i = 0; i < 100; ++i) Make("idle" + std::to_string(i)).AddComponent<Greeter>();
  // Lets the starts run and the engine's lists reach their size before counting begins. The thirty
  // counted frames are half a second, so they cover physics steps as well as frame hooks.
  Step(3);
  testing::AllocationCounter counter;
  Step(30);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform
