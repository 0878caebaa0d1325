/*
 * These tests drive the popup through its shows and hides, then an alert badge through its
 * condition. Show and Hide change state from callbacks inside the sequence they build, so a test
 * advances time with Step or Play before it reads flags, position or scale. The hooks of the popup
 * write to a journal, which proves both their order and their absence. The fixture leaves the
 * popup hidden with an empty journal, so each test starts from the same state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/AlertIndicatorWidget.h"
#include "modules/ui/InfoPopupWidget.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/di/Container.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

class TestPopup : public InfoPopupWidget<int> {
 public:
  // Must be set before the first show or hide, since the hooks dereference it unchecked.
  platform::testing::Journal* journal = nullptr;

 protected:
  void PreShow() override { journal->push_back("PreShow"); }
  void PostShow() override { journal->push_back("PostShow"); }
  void PreHide() override { journal->push_back("PreHide"); }
  void PostHide() override { journal->push_back("PostHide"); }
};

class PopupTest : public testing::WidgetTest {
 protected:
  PopupTest() {
    SceneObject& o = MakeRect("Popup", canvas, 0, 0, 200, 100);
    // Initialize copies the object's active state into the visible flag, so the popup has to be
    // inactive by then to start hidden.
    o.SetActive(false);
    o.AddComponent<platform::ui::CanvasGroup>();
    popup = &o.AddComponent<TestPopup>();
    popup->journal = &journal;
    popup->Initialize();
    popup->HideInstantly();  // as a host starts it: a quarter of its size, transparent
    // HideInstantly runs PreHide and PostHide even on a hidden popup; without this both would head
    // every journal.
    journal.clear();
  }
  Vec3 Where() { return popup->GetTransform().Position(); }

  // Declared before the anchor, whose initializer places it on this canvas.
  SceneObject& canvas = MakeCanvas("Canvas");
  TestPopup* popup = nullptr;
  platform::Transform& anchor = MakeRect("Anchor", canvas, 300, 400, 10, 10).GetTransform();
};

TEST_F(PopupTest, AFirstShowPopsInAndAShowWhileVisibleOnlyMoves) {
  EXPECT_FALSE(popup->IsVisible()) << "inactive at Initialize";
  EXPECT_EQ(popup->_canvasGroup.Get(), popup->GetComponent<platform::ui::CanvasGroup>()) << "its own, when unset";
  popup->Show(anchor, Vec2(0, 50));
  Step();
  EXPECT_TRUE(popup->IsTransitioningToVisible());
  EXPECT_TRUE(popup->Owner().ActiveSelf());
  // The scale grows from 0.25, so one step in it must still be far from 1.
  EXPECT_LT(popup->GetTransform().LocalScale().x, 0.6f);
  EXPECT_NEAR(Where().y, anchor.Position().y + 50, 1e-3f);
  // Exactly the default duration, enough to finish the scale and fade and reach the closing
  // callback.
  Play(0.15f);
  EXPECT_FALSE(popup->IsTransitioning());
  EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(popup->_canvasGroup->alpha, 1);
  EXPECT_THAT(journal, ElementsAre("PreShow", "PostShow"));

  journal.clear();
  // The explicit zero offset replaces _screenOffsetPos. A visible popup at rest gets a sequence
  // holding only the move, so it still needs a step.
  popup->Show(Vec3(700, 800, 0), Vec2(0));
  Step();
  EXPECT_EQ(Where(), Vec3(700, 800, 0));
  EXPECT_THAT(journal, IsEmpty()) << "moved, no animation, no hooks";
  EXPECT_FALSE(popup->IsTransitioning());
}

TEST_F(PopupTest, HidingKeepsItVisibleToTheEndAndClearsTheFollowPoint) {
  popup->_shouldFollow = true;
  popup->Show(anchor);
  Play(0.15f);
  anchor.SetPosition({320, 420, 0});
  popup->Tick(0.016f);
  EXPECT_NEAR(Where().x, 320, 1e-3f) << "follows";
  // The scale and the fade are joined, so they overlap: 0.15 s in total, not 0.3.
  EXPECT_FLOAT_EQ(popup->Hide().Duration(), 0.15f);
  Step(3);
  EXPECT_TRUE(popup->IsVisible()) << "visible during the whole hide";
  EXPECT_TRUE(popup->IsTransitioningToHidden());
  Play(0.15f);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  EXPECT_EQ(popup->ShowPoint(), nullptr) << "cleared by the hide";
  EXPECT_FLOAT_EQ(popup->Hide().Duration(), 0) << "nothing to hide: an empty sequence";

  popup->Show(anchor);
  Play(0.15f);
  popup->HideInstantly();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(popup->ShowPoint(), &anchor) << "kept by the instant hide";
  // Show without a point leaves the stored one alone, so later ticks move the popup back to the
  // anchor.
  popup->Show();
  Play(0.15f);
  anchor.SetPosition({500, 600, 0});
  popup->Tick(0.016f);
  EXPECT_NEAR(Where().x, 500, 1e-3f) << "follows the old point again";
}

TEST_F(PopupTest, AShowAfterAnInterruptedHideStartsFromItsScale) {
  popup->Show(anchor);
  Play(0.15f);
  popup->Hide();
  Step(3);
  const float midway = popup->GetTransform().LocalScale().x;
  EXPECT_GT(midway, 0.3f);
  EXPECT_LT(midway, 0.9f);
  // The running hide is killed where it stands, and the show raises the scale only when it is
  // below 0.25. A value such as 0.5 is therefore kept as the start.
  popup->Show(anchor);
  Step();
  EXPECT_GT(popup->GetTransform().LocalScale().x, midway - 0.05f) << "not from a quarter";
  EXPECT_TRUE(popup->IsTransitioningToVisible());
  EXPECT_FALSE(popup->IsTransitioningToHidden());
}

TEST_F(PopupTest, AShowDuringAShowEndsTheFirstFullyAndOnlyMoves) {
  popup->Show(anchor);
  Step(2);
  journal.clear();
  popup->Show(Vec3(900, 900, 0), Vec2(0));
  // Completing the first show runs its last callback inside this call, so no step is needed before
  // the check.
  EXPECT_THAT(journal, ElementsAre("PostShow")) << "the running show ends as shows end";
  EXPECT_FALSE(popup->IsTransitioningToVisible());
  EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1);
  Step();
  EXPECT_EQ(Where(), Vec3(900, 900, 0));
}

TEST_F(PopupTest, ShowingAtItsOwnPlaceAddsTheOffsetEachTime) {
  popup->_screenOffsetPos = {0, 20};
  popup->Owner().SetActive(true);
  popup->Initialize();
  const float y = Where().y;
  popup->Show();
  Step();
  popup->Show();
  // Each Show reads the current position when called, so the first move has to play before the
  // second call: y, y + 20, y + 40. Without the step in between, the second show would start from
  // y again.
  Step();
  EXPECT_NEAR(Where().y, y + 40, 1e-3f);
}

// The amount stays at 99 while visibility depends on the messages, so the test can tell which of
// the two switches the badge.
class Unread : public IAlertIndicatorCondition, public platform::di::IInjectable {
 public:
  std::shared_ptr<int> messages;
  void Inject(platform::di::Container& c) override { messages = c.Resolve<int>(); }
  // Needs Inject to have run, since messages is null until then.
  bool ShouldIndicatorBeVisible() override { return *messages > 0; }
  int GetAlertAmount() override { return 99; }
};

TEST_F(PopupTest, AnAlertBadgeFollowsItsInjectedCondition) {
  platform::di::Container container;
  auto messages = std::make_shared<int>(0);
  container.Bind<int>().FromInstance(messages);
  auto& badge = MakeRect("Badge", canvas, 0, 0, 10, 10).AddComponent<AlertIndicatorWidget<Unread>>();
  container.Inject(badge);
  badge.Initialize();
  ASSERT_TRUE(badge.Condition());
  EXPECT_EQ(badge.Condition()->messages, messages) << "made by the widget, filled by the container";
  badge.Refresh();
  EXPECT_FALSE(badge.Owner().ActiveSelf()) << "whatever the amount says";
  *messages = 3;
  // The condition shares the integer with the test, so a refresh sees 3 without another injection.
  badge.Refresh();
  EXPECT_TRUE(badge.Owner().ActiveSelf());
}

}  // namespace
}  // namespace modules::ui
