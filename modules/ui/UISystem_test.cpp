/*
 * Runs the menu stack in a small scene: one canvas, three menus "A", "B" and "C", and a fake host
 * that serves both ports. The fixture wires them through the module's installer and a container,
 * then initializes the stack and adds a component that ticks it each frame. Most checks fall into
 * two halves, the state right after a call and the state after frames have been played, since the
 * stack changes at the call and the views change as the sequence runs. Step advances by frames,
 * Play by seconds; a show or hide of a test menu is over after Play(0.2f).
 */
#include "modules/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/MenuTestFixture.h"
#include "modules/ui/UIInstallers.h"
#include "modules/ui/ValueCacheSystem.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/engine/Time.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::LogLevel;
using platform::SceneObject;
using platform::ui::Canvas;
using testing::TestMenuController;
using testing::TestMenuView;
namespace tween = platform::tween;

// The host's two ports: counts the locks and lists the menus.
class Host : public IFilterInputService, public IMenuControllerRepository<IMenuController> {
 public:
  // The order here becomes the registration order. Initialize reads the list once, so a menu added
  // later is unknown until the next Initialize.
  std::vector<IMenuController*> menus;
  // Counted separately, so a test can see a lock still held in the middle of a show as well as the
  // balance at the end.
  int locks = 0, unlocks = 0;
  bool backAllowed = true;
  void Lock() override { ++locks; }
  void Unlock() override { ++unlocks; }
  bool IsFilterEnabled() override { return false; }
  std::string GetClickableObject() override { return {}; }
  bool IsBackButtonAllowed() override { return backAllowed; }
  std::vector<IMenuController*> GetMenuControllers() override { return menus; }
};

// Ticks the stack once a frame, after the input phase, as a host's per-frame service.
class Ticker : public platform::Component {
 public:
  // Null until the fixture sets it, hence the test in OnFrame.
  IUISystemBase* system = nullptr;

 protected:
  void OnFrame() override {
    if (system) system->Tick(platform::Time::DeltaTime());
  }
};

struct Menu {
  TestMenuView* view;
  TestMenuController* controller;
};

class UISystemTest : public testing::WidgetTest {
 protected:
  // The order matters: the menus must be in the host's list and the ports bound before
  // stack->Initialize(), which throws without the ports and reads the list only once.
  UISystemTest() {
    MakeEventSystem();
    system._uiContainer = &RectOf(canvas);
    system._mainCanvas = canvas.GetComponent<Canvas>();
    for (const char* id : {"A", "B", "C"}) menus.push_back(AddMenu(id));
    installer.UISystem = &system;
    // One host object stands behind both ports, so the tests steer and observe everything through
    // it.
    container.Bind<IFilterInputService>().FromInstance(host);
    container.Bind<IMenuControllerRepository<IMenuController>>().FromInstance(host);
    container.Install(installer);
    container.Initialize();
    stack = container.Resolve<IUISystem<IMenuController>>();
    stack->Initialize();
    Make("Ticker").AddComponent<Ticker>().system = stack.get();
  }
  // Gives the controller its id and view before the stack can initialize it. Closing by the back
  // key is allowed by default; a test that needs it refused clears the flag.
  Menu AddMenu(const std::string& id) {
    SceneObject& viewObject = MakeFill("View" + id, canvas);
    TestMenuView& view = viewObject.AddComponent<TestMenuView>();
    TestMenuController& controller = Make("Menu" + id).AddComponent<TestMenuController>();
    controller._identifier = id;
    controller._view = &view;
    controller._allowCloseByBackButton = true;
    host->menus.push_back(&controller);
    return {&view, &controller};
  }
  TestMenuController& A() { return *menus[0].controller; }
  TestMenuController& B() { return *menus[1].controller; }
  TestMenuController& C() { return *menus[2].controller; }
  std::vector<std::string> StackIds() const {
    std::vector<std::string> ids;
    for (IMenuController* m : stack->MenusInStack()) ids.push_back(m->Id());
    return ids;
  }
  // TopMostMenu is not part of the interface, so this casts down to the concrete component. An
  // empty string stands for no top menu.
  std::string Top() const {
    auto* s = static_cast<UISystemComponent*>(stack.get());
    return s->TopMostMenu() ? s->TopMostMenu()->Id() : "";
  }
  // Returns with the show finished: focus given, input unlocked, and the menu ready to be hidden.
  void Show(TestMenuController& m) {
    stack->ShowMenu(m);
    Play(0.2f);
  }
  // The key goes down for exactly one frame. The release is injected after the step, so it takes
  // effect in the next one.
  void BackKey() {
    Input().InjectKey(platform::Key::Escape, true);
    Step();
    Input().InjectKey(platform::Key::Escape, false);
  }

  // These members are initialized in this order before the constructor body runs, so the body can
  // already use the canvas, the system, the installer and the host.
  SceneObject& canvas = MakeCanvas("Canvas");
  UISystemComponent& system = Make("UI").AddComponent<UISystemComponent>();
  UIModuleInstaller& installer = Make("Installer").AddComponent<UIModuleInstaller>();
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::vector<Menu> menus;
  platform::di::Container container;
  std::shared_ptr<IUISystem<IMenuController>> stack;
};

TEST_F(UISystemTest, InitializeRegistersEveryMenuInactiveAndHidden) {
  // The container must hand out the component placed in the scene, not an instance of its own.
  EXPECT_EQ(stack.get(), static_cast<IUISystem<IMenuController>*>(&system));
  EXPECT_EQ(stack->MenusDictionary().size(), 3u);
  for (const Menu& m : menus) {
    EXPECT_FALSE(m.view->Owner().ActiveSelf());
    EXPECT_TRUE(m.view->IsInitialized());
    EXPECT_FALSE(m.view->IsVisible());
  }
  EXPECT_EQ(stack->FindController<TestMenuController>("B"), &B());
  EXPECT_EQ(stack->FindController<TestMenuController>(), &A()) << "the first in registration order";
  EXPECT_EQ(stack->FindController<TestMenuController>("missing"), nullptr);
  // The fixture class is no menu, so the cast fails for each registered controller and the search
  // ends in null.
  EXPECT_EQ(stack->FindController<UISystemTest>(), nullptr) << "no menu of that kind";
  EXPECT_EQ(stack->UIContainer(), &RectOf(canvas));
  EXPECT_EQ(stack->UICamera(), nullptr) << "an overlay canvas has none";
  auto cache = container.Resolve<IValueCacheSystem>();
  EXPECT_EQ(cache, container.Resolve<IValueCacheSystem>()) << "one shared cache";
}

TEST_F(UISystemTest, MenusStackWithRisingSortOrdersAndFocusGoesToTheTop) {
  stack->ShowMenu(A());
  EXPECT_THAT(StackIds(), ElementsAre("A"));
  EXPECT_EQ(Top(), "A");
  EXPECT_EQ(host->locks, 1);
  // One frame plays the opening callback, which activates the view and sets its order, but not the
  // end of the animation. So the view is active at 101 while focus and unlock are still to come.
  Step();
  const Canvas& canvasA = *menus[0].view->Owner().GetComponent<Canvas>();
  EXPECT_TRUE(menus[0].view->Owner().ActiveSelf());
  EXPECT_EQ(canvasA.sortingOrder, 101);
  EXPECT_EQ(canvasA.sortingLayerName, "UI");
  EXPECT_FALSE(menus[0].view->HasFocus()) << "focus comes when the show ends";
  EXPECT_EQ(host->unlocks, 0);
  Play(0.2f);
  EXPECT_TRUE(menus[0].view->HasFocus());
  EXPECT_EQ(host->unlocks, 1);

  // The order is taken from A at the call: 101 + 2 = 103. C then takes 103 + 2 = 105 from B.
  stack->ShowMenu(B());
  EXPECT_FALSE(menus[0].view->HasFocus()) << "the menu below loses focus at the call";
  EXPECT_EQ(Top(), "B");
  Play(0.2f);
  EXPECT_EQ(menus[1].view->SortingOrder(), 103);
  EXPECT_TRUE(menus[0].view->IsVisible()) << "the menu below stays shown";
  Show(C());
  EXPECT_EQ(menus[2].view->SortingOrder(), 105);
  EXPECT_THAT(StackIds(), ElementsAre("C", "B", "A"));

  // Only the top menu ticks.
  const int ticksA = menus[0].view->ticks, ticksC = menus[2].view->ticks;
  // Three frames add three ticks to C, on top, and none to A at the bottom.
  Step(3);
  EXPECT_EQ(menus[0].view->ticks, ticksA);
  EXPECT_EQ(menus[2].view->ticks, ticksC + 3);
  // Three shows have run to their end, each with one lock and one unlock.
  EXPECT_EQ(host->locks, host->unlocks);
}

TEST_F(UISystemTest, RefusedShowsAndHidesOnlyLogWhenTheirSequencePlays) {
  Show(A());
  Show(B());
  struct Case {
    const char* what;
    std::function<tween::Sequence()> call;
    LogLevel level;
    std::string line;
  };
  // The expected lines are fragments, because the full text contains the menu's component text.
  // For the first case only its beginning is compared here; the ending is checked after the loop.
  const Case cases[] = {
      {"show of a stacked menu", [&] { return stack->ShowMenu(A()); }, LogLevel::Info,
       "#UI# Menu MenuA (" /* type text */},
      {"hide below the top", [&] { return stack->HideMenu(A()); }, LogLevel::Error,
       " is not the top most menu. Ignoring hide command. You should close menus in order from top to bottom."},
      {"hide of a menu not stacked", [&] { return stack->HideMenu(C()); }, LogLevel::Error,
       " is not on the menus stack. Ignoring the hide command."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refusal returns before the lock is taken, so the count must not move.
    const int locks = host->locks;
    platform::testing::LogCapture log;
    c.call();
    // Nothing may be logged at the call; the line belongs to the callback of the returned
    // sequence, which plays in the Step that follows.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    Step();
    EXPECT_TRUE(log.Contains(c.level, c.line)) << log.Dump();
    EXPECT_THAT(StackIds(), ElementsAre("B", "A"));
    EXPECT_TRUE(menus[1].view->HasFocus());
    EXPECT_EQ(host->locks, locks);
  }
  platform::testing::LogCapture log;
  stack->ShowMenu(A());
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Info, " is already somewhere in the menus stack. It can't be shown again."));

  // A menu still showing refuses a hide; an unknown id gives an empty sequence, silently.
  stack->ShowMenu(C());
  // One frame into its show, C is on top but still transitioning, so it is the transition check
  // that refuses the hide and not the order check.
  Step();
  log.Clear();
  stack->HideMenu(C());
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, " is transitioning. Ignoring hide command to avoid breaking the animations."))
      << log.Dump();
  log.Clear();
  // A zero duration shows that the sequence holds no animation, and the silent Step afterwards
  // that it holds no report either.
  EXPECT_FLOAT_EQ(stack->ShowMenu("nope").Duration(), 0);
  EXPECT_FLOAT_EQ(stack->HideTo("nope").Duration(), 0);
  Step();
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UISystemTest, HidingFromTheTopGivesFocusBackWhenTheHideEnds) {
  Show(A());
  Show(B());
  stack->HideMenu(B());
  EXPECT_EQ(Top(), "A") << "popped at the call";
  EXPECT_FALSE(menus[0].view->HasFocus());
  // The first frame plays the opening callback of the hide, which takes the focus from B. A has to
  // wait until the hide has ended.
  Step();
  EXPECT_FALSE(menus[1].view->HasFocus());
  Play(0.2f);
  EXPECT_TRUE(menus[0].view->HasFocus());
  EXPECT_FALSE(menus[1].view->Owner().ActiveSelf());
  EXPECT_EQ(host->locks, host->unlocks);

  // The next show takes the order of the menu now on top + 2 again.
  Show(C());
  EXPECT_EQ(menus[2].view->SortingOrder(), 103);
}

TEST_F(UISystemTest, HideToPopsAtTheCallAndHidesOneAfterAnother) {
  Show(A());
  Show(B());
  Show(C());
  // Both hides are built and both menus popped at the call; their animations are then chained: 0.2
  // + 0.2 = 0.4 seconds.
  tween::Sequence s = stack->HideTo(A());
  EXPECT_THAT(StackIds(), ElementsAre("A"));
  EXPECT_EQ(Top(), "A");
  EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
  Play(0.2f);
  EXPECT_FALSE(menus[2].view->IsVisible()) << "C first";
  EXPECT_TRUE(menus[1].view->IsVisible());
  // The first hide ends by giving focus to B, the menu directly below C, and not to A.
  EXPECT_FALSE(menus[0].view->HasFocus());
  Play(0.2f);
  EXPECT_FALSE(menus[1].view->IsVisible());
  EXPECT_TRUE(menus[0].view->HasFocus()) << "A regains focus after B's hide";
  EXPECT_EQ(host->locks, host->unlocks);
  EXPECT_FLOAT_EQ(stack->HideTo(C()).Duration(), 0) << "not stacked: nothing";
}

TEST_F(UISystemTest, TheBackKeyClosesTheTopMenuInItsFrameWhenBothAllow) {
  Show(A());
  Show(B());
  // Taken before the key press, so the one extra tick must come from the frame in which B was
  // closed.
  const int ticksA = menus[0].view->ticks;
  BackKey();
  EXPECT_THAT(StackIds(), ElementsAre("A"));
  EXPECT_EQ(menus[0].view->ticks, ticksA + 1) << "the menu below ticks in the same frame";
  // Lets B's hide end; while it is still running, the next show of B would be refused.
  Play(0.2f);

  B()._allowCloseByBackButton = false;
  Show(B());
  BackKey();
  EXPECT_THAT(StackIds(), ElementsAre("B", "A")) << "the menu does not allow it";
  B()._allowCloseByBackButton = true;
  host->backAllowed = false;
  BackKey();
  EXPECT_THAT(StackIds(), ElementsAre("B", "A")) << "the host does not allow it";
  host->backAllowed = true;
  // The key is not pressed anew in this frame. Both sides allow closing again, so only the missing
  // key press keeps B open.
  Step();
  EXPECT_THAT(StackIds(), ElementsAre("B", "A")) << "only in the frame the key went down";
}

TEST_F(UISystemTest, HideAllPopsAsItPlaysAndStopsAtATransitioningMenu) {
  Show(A());
  Show(B());
  const int locks = host->locks;
  stack->HideAll(true);
  EXPECT_THAT(StackIds(), ElementsAre("B", "A")) << "pops happen as the sequence plays";
  // An instant HideAll is made of callbacks without any tween time, so a single frame empties the
  // whole stack.
  Step();
  EXPECT_THAT(StackIds(), IsEmpty());
  EXPECT_EQ(Top(), "");
  EXPECT_FALSE(menus[0].view->IsVisible());
  EXPECT_FALSE(menus[1].view->Owner().ActiveSelf());
  EXPECT_EQ(host->locks, locks) << "no input lock";
  stack->ShowMenu(C());
  Step();
  // The stack is empty again, so the order restarts at the initial value instead of going on from
  // 103.
  EXPECT_EQ(menus[2].view->SortingOrder(), 101);
  // The loop stops at C before anything is queued, so the sequence is empty and C stays on the
  // stack.
  EXPECT_FLOAT_EQ(stack->HideAll(false).Duration(), 0) << "C is still showing";
  Play(0.2f);
  stack->HideAll(false);
  Play(0.2f);
  EXPECT_THAT(StackIds(), IsEmpty());
  EXPECT_FALSE(menus[2].view->IsVisible());
  EXPECT_TRUE(menus[2].view->Owner().ActiveSelf()) << "an animated hide leaves the view active";
}

TEST_F(UISystemTest, DuplicateIdsKeepTheFirstAndDisposeAllowsANewStart) {
  // Added after the fixture's Initialize, so the stack meets this menu only at the second one. It
  // comes last in the host's list, which is why the first "A" keeps the id.
  Menu twin = AddMenu("A");
  platform::testing::LogCapture log;
  stack->Dispose();
  EXPECT_FALSE(menus[0].view->IsInitialized());
  // Dispose returns the stack to its uninitialized state, where a show by reference throws instead
  // of logging.
  EXPECT_THROW(stack->ShowMenu(A()), platform::MisuseError);
  stack->Initialize();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "#UI# Tried to add menu with id already existing A"));
  EXPECT_EQ(stack->FindController<TestMenuController>("A"), &A());
  // Losing the id does not exempt the twin from the setup: it is still initialized and its view
  // deactivated.
  EXPECT_TRUE(twin.view->IsInitialized());
  EXPECT_FALSE(twin.view->Owner().ActiveSelf());
}

TEST_F(UISystemTest, EnableAndDisableSwitchTheContainerAndTheCamera) {
  platform::Camera& camera = MakeCamera({0, 0, -10});
  // Gives the canvas a world camera; without one UICamera() is null and the camera half of the
  // switch does nothing.
  canvas.GetComponent<Canvas>()->worldCamera = &camera;
  stack->DisableUI(false);
  // The container is the canvas's own rect, so the canvas object itself is switched. With false
  // the camera must be left alone.
  EXPECT_FALSE(canvas.ActiveSelf());
  EXPECT_TRUE(camera.Enabled());
  stack->DisableUI(true);
  EXPECT_FALSE(camera.Enabled());
  stack->EnableUI(true);
  EXPECT_TRUE(canvas.ActiveSelf());
  EXPECT_TRUE(camera.Enabled());
}

TEST_F(UISystemTest, ATickOfTheStackAllocatesNothing) {
  Show(A());
  Show(B());
  // Lets the scene settle, so that leftovers of the two shows are not counted.
  Step(2);
  platform::testing::AllocationCounter allocations;
  // Ticks the stack directly instead of stepping frames, so only its own work is measured and not
  // that of the scene around it.
  for (int i = 0; i < 10; ++i) stack->Tick(DT);
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace modules::ui
