// The consent step: the system answers at once, and the popup's handlers follow its Shows.
#include <gtest/gtest.h>

#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/server/consent/CallAdvertisingTrackingRequest.h"
#include "framework/server/consent/IdfaConfirmationMenu.h"
#include "framework/server/consent/IdfaInstaller.h"
#include "framework/server/consent/IdfaSystem.h"
#include "framework/server/testing/CatalogueServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

TEST(IdfaSystem, NeverAsksAndCallsBackOnceBeforeItReturns) {
  IdfaSystem system;
  EXPECT_FALSE(system.ShouldShowMenu());
  EXPECT_TRUE(system.AdvertisingTrackingEnabled);
  EXPECT_FALSE(system.AdvertisingTrackingPending);
  int calls = 0;
  system.ShowMenu(true, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // An empty std::function throws when called, so this line passes only because ShowMenu tests the
  // callback first.
  system.ShowMenu(false, nullptr);  // no callback: nothing to call
}

class IdfaMenu : public platform::testing::EngineTest {
 protected:
  IdfaMenu() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::ui::RegisterUiComponents();
    RegisterKernelUiComponents();
    RegisterIdfaComponents();
    // The instance outlives a single test, so it is reset before the popup is made and again in
    // the destructor; otherwise a popup from an earlier test could hold the claim.
    platform::Instance<IdfaConfirmationMenu>::ResetForTests();
    popup = platform::Instantiate("UI/Framework/IdfaConfirmationPopup");
  }
  ~IdfaMenu() override { platform::Instance<IdfaConfirmationMenu>::ResetForTests(); }

  IdfaConfirmationMenu& Menu() { return *IdfaConfirmationMenu::Instance(); }
  // Invokes the button's event directly, so a click reaches the listeners even while the popup is
  // hidden. The tests rely on this to show that Hide removed them.
  void Click() { Menu().button->onClick.Invoke(); }
  bool Visible() const {
    return IdfaConfirmationMenu::Instance()->content->ActiveSelf() &&
           IdfaConfirmationMenu::Instance()->background->ActiveSelf();
  }

  platform::SceneObject* popup = nullptr;
};

TEST_F(IdfaMenu, TheTemplateMakesTheGameWideInstanceHiddenAndKeptAcrossScenes) {
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(IdfaConfirmationMenu::Instance(), popup->GetComponent<IdfaConfirmationMenu>());
  EXPECT_FALSE(Menu().content->ActiveSelf());
  EXPECT_FALSE(Menu().background->ActiveSelf());
  // Being in the persistent scene is what keeps the popup through scene changes.
  EXPECT_EQ(popup->GetScene(), &engine.PersistentScene());
  Menu().SetText("Allow tracking?");
  EXPECT_EQ(Menu().label->GetText(), "Allow tracking?");

  // A second popup from the same template must not take over the instance; the check runs after a
  // step, once the engine has had a turn with the copy.
  platform::SceneObject* second = platform::Instantiate("UI/Framework/IdfaConfirmationPopup");
  Step();
  EXPECT_EQ(IdfaConfirmationMenu::Instance(), popup->GetComponent<IdfaConfirmationMenu>());
  (void)second;
}

TEST_F(IdfaMenu, EachShowAddsAClickHandlerAndHideRemovesThemAll) {
  int calls = 0;
  Menu().SetCallback([&] { ++calls; });
  Menu().Show();
  Menu().Show();
  EXPECT_TRUE(Visible());
  Click();
  // Two Shows left two handlers, so one click raises the count from 0 to 2.
  EXPECT_EQ(calls, 2);
  Menu().Hide();
  EXPECT_FALSE(Visible());
  Click();
  // The count stays at 2 because Hide removed both handlers.
  EXPECT_EQ(calls, 2);
  // Hide leaves the stored callback in place, so a direct call still runs it and the count becomes
  // 3.
  Menu().OnButtonClicked();
  EXPECT_EQ(calls, 3);
}

// Show needs no callback: the click handler is added anyway, and OnButtonClicked checks for an
// empty one.
TEST_F(IdfaMenu, AClickWithoutACallbackDoesNothing) {
  Menu().Show();
  Click();
  Menu().OnButtonClicked();
  EXPECT_TRUE(Visible());
}

class IdfaCall : public testing::ServerFixture {
 protected:
  IdfaCall() {
    // The lambda uses the installer member when it runs, so the fixture must still be alive then.
    extraInstallers = [this](platform::di::Container& c) { installer.InstallBindings(c); };
  }
  IdfaInstaller& installer = Make("Idfa").AddComponent<IdfaInstaller>();
  testing::CatalogueServer catalogue{server};
};

TEST_F(IdfaCall, TheRequestSendsNoSessionAndReadsItsTwoAnswers) {
  ASSERT_NE(Container().Resolve<IdfaSystem>(), nullptr);
  // A session is opened on purpose, so its absence from the request proves that the call leaves it
  // out, not that there was none.
  Settings().SetSession(server.OpenSession());
  auto call = Create<CallAdvertisingTrackingRequest>();
  ASSERT_NE(call, nullptr);
  call->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
  EXPECT_EQ(server.Requests().at(0).command, "Config/AdvertisingTrackingRequest");
  EXPECT_FALSE(server.Requests().at(0).parameters.contains("session"));
  // Both fields start as false, so true can only have come from the reply.
  EXPECT_TRUE(call->showPrevious);
  EXPECT_TRUE(call->isEnabled);
}

}  // namespace
}  // namespace framework
