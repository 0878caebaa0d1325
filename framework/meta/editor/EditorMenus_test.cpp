// The sample menus against the loopback reference server and the store stand-in, driven
// through the overlay's widgets and the event system.
#include <gtest/gtest.h>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/editor/CoreServerGameEditorMenu.h"
#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorRegister.h"
#include "framework/meta/editor/InAppGameEditorMenu.h"
#include "framework/server/purchases/PurchaseTestFixture.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/InputModule.h"

namespace framework {
namespace {

// The overlay on a 1080 x 1920 screen of a fixture's engine, shown, its samples registered.
template <class Base>
class OverlayOver : public Base {
 protected:
  // Order matters here. Developer mode must be on before the GameEditor is added, since it decides
  // on creation whether it is available, and the overlay must exist before GameEditorRegister
  // starts, since that registers nothing without one.
  void ShowOverlay() {
    platform::Application::SetDeveloperMode(true);
    platform::Screen::Set(1080, 1920, 160);
    platform::ui::Canvas::SetSortingLayers({"Default"});
    platform::SceneObject& es = this->Make("EventSystem");
    es.template AddComponent<platform::ui::EventSystem>();
    es.template AddComponent<platform::ui::PointerInputModule>();
    editor = &this->Make("GameEditor").template AddComponent<GameEditor>();
    this->Make("Register").template AddComponent<GameEditorRegister>();
    // Gives the components frames in which to start and the overlay a chance to draw, so that its
    // widgets can be found by text.
    this->Step(2);
  }
  // Developer mode and the screen size are static settings, so they are put back for the tests
  // that follow.
  ~OverlayOver() override {
    platform::Application::SetDeveloperMode(false);
    platform::Screen::ResetToDefaults();
  }

  platform::ui::GuiSystem& Gui() { return platform::ui::GuiSystem::Of(this->engine); }
  // Finds a widget by its text and presses and releases the pointer at its centre, so the tap
  // takes the same input path as a real one.
  void TapWidget(std::string_view text) {
    const size_t i = Gui().FindWidget(text);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_NE(i, SIZE_MAX) << "no widget '" << text << "'";
    auto& input = platform::InputSystem::Of(this->engine);
    const platform::Vec2 at = Gui().WidgetScreenRect(i).Center();
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    // Down and up go into separate frames so that both are seen. The steps after the release let
    // the widget react and the overlay redraw.
    this->Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    this->Step(2);
  }
  bool Shows(std::string_view text) { return Gui().FindWidget(text) != SIZE_MAX; }

  GameEditor* editor = nullptr;
};

class CoreServerMenuTest : public OverlayOver<testing::ServerFixture> {
 protected:
  // The fixture is built first, because the overlay's menus look up their services in the scene's
  // container.
  CoreServerMenuTest() {
    Build();
    ShowOverlay();
  }
};

TEST_F(CoreServerMenuTest, EchoShowsTheCallsOutcome) {
  TapWidget("CoreServer");
  EXPECT_TRUE(Shows("Not sent"));
  TapWidget("Echo");
  EXPECT_TRUE(Shows("Sent, not replied"));
  ASSERT_TRUE(StepUntil([&] { return Shows("echo success"); }));
  // Makes the server refuse the echo, so the second tap ends in the failure callback.
  server.AddFault("echo", testing::Fault::Refuse(5));
  TapWidget("Echo");
  ASSERT_TRUE(StepUntil([&] { return Shows("echo fail"); }));
  // Closed and reopened: not sent, the last call forgotten.
  TapWidget("CoreServer");
  // Tapping the bar button of the open menu closes it, which runs Disable and drops the call.
  EXPECT_EQ(CoreServerGameEditorMenu::instance().lastCall, nullptr);
  TapWidget("CoreServer");
  EXPECT_TRUE(Shows("Not sent"));
}

// Records the code of every sync error event it receives, in order, so a test can check both how
// many came and what they carried.
struct RestartRequests {
  std::vector<int32_t> codes;
  void On(const SyncErrorEvent& e) { codes.push_back(e.ErrorCode); }
};

class PlayerMenuTest : public OverlayOver<testing::ServerFixture> {
 protected:
  // The bindings must be set before Build. Both ids must be set before the Player menu is opened,
  // because its edit field starts from the stored one.
  PlayerMenuTest() {
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(gameData);
      c.Bind<UserModel>().FromInstance(player);
    };
    Build();
    restarts = Bus().Connect<SyncErrorEvent>(&requests, &RestartRequests::On);
    gameData->SetLocalUserId("stored-id");
    // Differs from the stored id on purpose, so the test can tell which of the two the menu shows
    // where.
    player->id_user = "profile-id";
    ShowOverlay();
    TapWidget("Player");
  }
  std::shared_ptr<GameStaticModel<>> gameData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  // Declared before the connection and so destroyed after it: the connection is gone before the
  // object it delivers to.
  RestartRequests requests;
  std::vector<int32_t>& codes = requests.codes;
  platform::Connection restarts;
};

TEST_F(PlayerMenuTest, ReloginStoresTheTypedIdAndRegisterTheEmptyOneThenRestart) {
  EXPECT_TRUE(Shows("ID: profile-id"));
  ASSERT_TRUE(Shows("stored-id"));  // the edit starts from the stored id
  // The tap puts the focus in the edit field, and the typed 2 is added at the end, which makes
  // stored-id2.
  TapWidget("stored-id");
  platform::InputSystem::Of(engine).InjectText("2");
  Step();
  TapWidget("Relogin");
  EXPECT_EQ(gameData->LocalUserId(), "stored-id2");
  // One event with code 0 per button: the list holds one 0 after Relogin and two after Register.
  EXPECT_EQ(codes, std::vector<int32_t>{0});
  TapWidget("Register");
  EXPECT_EQ(gameData->LocalUserId(), "");
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 0}));
}

class InAppMenuTest : public OverlayOver<testing::PurchasesOver<>> {
 protected:
  // The store has to be running before the overlay is shown and the InApp menu is opened over it.
  void SetUp() override {
    PurchasesOver::SetUp();
    StartStore();
    ShowOverlay();
  }
};

TEST_F(InAppMenuTest, OpensWithItsSectionsClosedAndBuysThroughTheStoreStandIn) {
  InAppGameEditorMenu& menu = InAppGameEditorMenu::instance();
  // The menu object is shared by the whole process and may carry state over from another test.
  // Setting this to true first proves that opening the menu closes the section.
  menu.inAppsOpen = true;
  TapWidget("InApp");
  EXPECT_FALSE(menu.inAppsOpen);
  const std::string first = staticData->InApps().front();
  const auto record = staticData->GetInApp(first);
  // Built the way the menu labels its buttons: code "gems" with id "7" would read gems(7).
  const std::string label = record->code + "(" + record->id + ")";
  EXPECT_FALSE(Shows(label));
  TapWidget("\xe2\x96\xb7 InApps");
  ASSERT_TRUE(Shows(label));
  TapWidget(label);
  // Compares pointers, so the menu must hold the very record the static data returned.
  EXPECT_EQ(menu.lastInApp, record);
  ASSERT_TRUE(StepUntil([&] { return Shows("InApp success"); }));
}

TEST_F(InAppMenuTest, TheLastResultShowsFailureCancelAndAPurchaseStillRunning) {
  const auto record = staticData->GetInApp(staticData->InApps().front());
  const std::string label = record->code + "(" + record->id + ")";
  TapWidget("InApp");
  TapWidget("\xe2\x96\xb7 InApps");
  ASSERT_TRUE(Shows(label));
  struct Case {
    const char* what;
    testing::Behaviour store;
    const char* shown;
  };
  // The unanswered purchase comes last, so no other case has to start while it is still running.
  const Case cases[] = {
      {"the store fails", testing::Behaviour::Fail("Unknown"), "InApp error"},
      {"the player cancels", testing::Behaviour::Refuse("UserCancelled"), "InApp canceled"},
      {"no answer yet", testing::Behaviour::Never(), "InApp in process"},
  };
  // All cases tap the same button in one open menu, so each must replace the result the one before
  // it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Scripted before the tap, so that the purchase it starts meets this behaviour.
    store->Script(record->sku).Then(c.store);
    TapWidget(label);
    // Stops at the first case that fails, and the trace above names it.
    ASSERT_TRUE(StepUntil([&] { return Shows(c.shown); }));
  }
}

}  // namespace
}  // namespace framework
