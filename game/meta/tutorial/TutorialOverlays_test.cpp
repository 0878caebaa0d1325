// The tutorial's dialog, pointer and highlight, pressed with real pointer events, and the
// steps and the collectables condition that use them.
#include "game/meta/tutorial/TutorialOverlays.h"

#include <gtest/gtest.h>

#include "game/core/ICollectable.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/tutorial/TutorialConditions.h"
#include "game/meta/tutorial/TutorialSteps.h"
#include "platform/engine/Resources.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec2;
namespace ui = platform::ui;

// Builds a menu canvas with one button and, sorted above it, an overlay canvas with the registry,
// a dialog, the pointer and the highlight. The button has its own click counter, so a test can
// tell a tap that reached the button from one reported by the pointer.
class TutorialOverlaysTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    platform::Localization::Shared().LoadFromDirectory(std::filesystem::path(SNAKE_TEST_ASSETS) / "Localization");
    MakeEventSystem();
    SceneObject& menu = MakeCanvas("Menu");
    SceneObject& play = MakeImage("Play", menu, 100, 100, 200, 100);
    button = &play.AddComponent<ui::Button>();
    counted = button->onClick.AddListener([this] { ++clicks; });

    SceneObject& overlay = MakeCanvas("TutorialCanvas", ui::RenderMode::ScreenSpaceOverlay, 10);
    // Has to exist before the dialog is activated, since the dialog registers itself on creation.
    Make("Registry", &overlay).AddComponent<TutorialDialogSystem>();

    SceneObject& d = MakeFill("TutorialDialog", overlay);
    // Stays off while its references are set: creation reads the container and the label, which
    // would still be empty. The pointer and the highlight are built the same way.
    d.SetActive(false);
    d.AddComponent<ui::Image>();
    dialog = &d.AddComponent<TutorialDialog>();
    dialog->_canvasGroup = &d.AddComponent<ui::CanvasGroup>();
    SceneObject& box = MakeRect("Box", d, 0, 0, 800, 300);
    dialog->_container = &RectOf(box);
    SceneObject& label = MakeRect("Text", box, 0, 0, 800, 300);
    dialog->_text = &label.AddComponent<ui::Text>();
    // Becomes the authored text, so it must be set before the dialog is created.
    dialog->_text->SetText(std::string(40, 'a'));
    dialog->_continueArrow = &MakeRect("Arrow", box, 700, 0, 50, 50);
    d.SetActive(true);  // created now: registers and hides itself

    SceneObject& p = MakeFill("Pointer", overlay);
    p.SetActive(false);
    p.AddComponent<ui::Image>();
    pointer = &p.AddComponent<TutorialPointer>();
    pointer->_canvasGroup = &p.AddComponent<ui::CanvasGroup>();
    hand = &RectOf(MakeRect("Hand", p, 0, 0, 50, 50));
    pointer->_highlight = hand;
    p.SetActive(true);

    SceneObject& h = MakeFill("Highlight", overlay);
    h.SetActive(false);
    highlight = &h.AddComponent<TutorialHighlight>();
    SceneObject& background = MakeFill("Background", h);
    highlight->_background = &background.AddComponent<ui::Image>();
    // Keeps the darkened screen, which covers everything, from catching taps.
    highlight->_background->raycastTarget = false;
    highlight->_mask = &RectOf(MakeRect("Mask", h, 0, 0, 100, 100));
    h.SetActive(true);
    Step();
  }

  ui::Button* button = nullptr;
  platform::Connection counted;
  int clicks = 0;
  TutorialDialog* dialog = nullptr;
  TutorialPointer* pointer = nullptr;
  ui::RectTransform* hand = nullptr;
  TutorialHighlight* highlight = nullptr;
};

// Shows the dialog twice: once typed to the end without a tap, then again with a text that taps
// complete and close.
TEST_F(TutorialOverlaysTest, DialogTypesThenClosesOnceOnTheSecondTap) {
  EXPECT_EQ(TutorialDialogSystem::Instance()->GetDialog("TutorialDialog"), dialog);
  EXPECT_EQ(TutorialDialogSystem::Instance()->GetDialog("Other"), nullptr);
  EXPECT_FALSE(dialog->Owner().ActiveSelf());

  int completed = 0;
  dialog->Show([&] { ++completed; }, "");  // the label's authored text
  EXPECT_EQ(dialog->FullText(), std::string(40, 'a'));
  // 40 characters at 0.03 s each: the arrow shows after about 1.2 s.
  StepSeconds(1.1f);
  // About 36 of the 40 characters are due after 1.1 s (1.1 / 0.03); 0.2 s more passes the 1.2 s
  // needed.
  EXPECT_TRUE(dialog->IsTyping());
  EXPECT_FALSE(dialog->_continueArrow->ActiveSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(dialog->IsTyping());
  EXPECT_TRUE(dialog->_continueArrow->ActiveSelf());

  // Shown again mid-run and typed, allocating nothing.
  {
    platform::testing::AllocationCounter counter;
    // Replaces the first callback, which was never called, so the count is still 0 until the
    // closing tap below.
    dialog->Show([&] { ++completed; }, "TUTO_MOVE");
    Step(3);
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_EQ(dialog->FullText(), "Drag anywhere to steer your snake.");
  const std::string& shown = dialog->_text->VisibleText();
  EXPECT_FALSE(shown.empty());
  EXPECT_LT(shown.size(), dialog->FullText().size());
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // visible part is a prefix of the full text.
  EXPECT_EQ(dialog->FullText().rfind(shown, 0), 0u);
  Tap({540, 960});  // completes the text at once
  EXPECT_EQ(dialog->_text->VisibleText(), dialog->FullText());
  EXPECT_TRUE(dialog->_continueArrow->ActiveSelf());
  EXPECT_EQ(completed, 0);
  Tap({540, 960});
  // Lands while the closed box is still fading out and must not run the callback a second time.
  Tap({540, 960});
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(dialog->IsShown());
  // Longer than the 0.3 s fade, after which the object is switched off.
  StepSeconds(0.4f);
  EXPECT_FALSE(dialog->Owner().ActiveSelf());
}

// Taps outside the target must reach neither the button nor the callback; a tap on it must reach
// both, once.
TEST_F(TutorialOverlaysTest, PointerSwallowsTapsOutsideItsTargetAndReportsTheTargetOnce) {
  int completed = 0;
  pointer->Show(RectOf(button->Owner()), [&] { ++completed; });
  StepSeconds(0.1f);
  EXPECT_TRUE(pointer->Owner().ActiveSelf());
  // The button starts at (100, 100) and measures 200 by 100, so its middle is 100 + 200 / 2 = 200
  // and 100 + 100 / 2 = 150.
  EXPECT_NEAR(hand->Position().x, 200, 0.01f);  // over the button's middle
  EXPECT_NEAR(hand->Position().y, 150, 0.01f);

  Tap({600, 1200});
  Tap({90, 150});  // just left of the button
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(pointer->Owner().ActiveSelf());

  Tap({200, 150});
  // One tap serves both listeners: the button's own counter and the pointer's report.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(completed, 1);
  // The closing sequence lasts 0.3 s, as its punch outlasts the 0.25 s fade.
  StepSeconds(0.4f);
  EXPECT_FALSE(pointer->Owner().ActiveSelf());
  Tap({200, 150});  // the listener went with the pointer
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(completed, 1);
}

// Each wait of 0.3 s covers the default 0.25 s of fading and scaling, so the values checked are
// final ones.
TEST_F(TutorialOverlaysTest, HighlightShownTwiceStaysAtTheFirstOpening) {
  highlight->ShowUI(RectOf(button->Owner()));
  StepSeconds(0.3f);
  EXPECT_TRUE(highlight->IsShown());
  EXPECT_NEAR(highlight->_mask->Position().x, 200, 0.01f);
  EXPECT_NEAR(highlight->_mask->LocalScale().x, 1, 1e-4f);
  EXPECT_NEAR(highlight->_background->color.a, 1, 1e-4f);

  // Ignored because the highlight is still open; the same call after Hide moves the opening.
  highlight->ShowWorldPoint({900, 900, 0});
  StepSeconds(0.3f);
  EXPECT_NEAR(highlight->_mask->Position().x, 200, 0.01f);

  highlight->Hide();
  StepSeconds(0.3f);
  EXPECT_FALSE(highlight->Owner().ActiveSelf());
  highlight->ShowWorldPoint({900, 900, 0});  // no camera: the point is a screen point
  StepSeconds(0.3f);
  EXPECT_NEAR(highlight->_mask->Position().x, 900, 0.01f);
}

// Enters the steps one after another on a single host object and checks that each drives its
// overlay and reports its own completion.
TEST_F(TutorialOverlaysTest, StepsDriveTheOverlays) {
  SceneObject& host = Make("Tutorial");
  auto& talk = host.AddComponent<DialogTutorialStep>();
  talk.localizationKey = "TUTO_PLAY";
  talk.trainCanBeMoved = true;
  talk.Enter();
  EXPECT_TRUE(dialog->IsShown());
  // The first tap only completes the text, so the step must still be waiting; the second closes
  // the dialog and completes it.
  Tap({540, 960});
  EXPECT_FALSE(talk.IsCompleted());
  Tap({540, 960});
  EXPECT_TRUE(talk.IsCompleted());
  talk.Exit();

  auto& point = host.AddComponent<UIPointerStep>();
  point.target = "Play";
  point.trainCanBeMoved = true;
  point.Enter();
  // The step is given only the name "Play" and has to find the button's rect by it.
  EXPECT_EQ(pointer->Target(), &RectOf(button->Owner()));
  Tap({200, 150});
  EXPECT_TRUE(point.IsCompleted());
  point.Exit();

  auto& show = host.AddComponent<ShowHighlightTutorialStep>();
  show.target = "Play";
  show.Enter();
  // Showing and hiding the highlight complete on entry; these steps wait for no tap.
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(highlight->IsShown());
  auto& hide = host.AddComponent<HideHighlightTutorialStep>();
  hide.Enter();
  EXPECT_TRUE(hide.IsCompleted());
  hide.Exit();
  EXPECT_FALSE(highlight->IsShown());

  // A target that is not there logs and lets the tutorial go on.
  auto& missing = host.AddComponent<UIPointerStep>();
  missing.target = "Nowhere";
  missing.trainCanBeMoved = true;
  {
    platform::testing::LogCapture log;
    missing.Enter();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Nowhere"));
  }
  EXPECT_TRUE(missing.IsCompleted());
}

// Instances differ only in their id, which is what the condition's filter is tried on; the rest
// are fixed answers.
struct FakeCollectable : ICollectable {
  explicit FakeCollectable(int id) : id(id) {}
  int CollectableId() const override { return id; }
  int Size() const override { return 1; }
  int MinimumMilestone() const override { return 0; }
  int LevelsGranted() const override { return 0; }
  bool Collect(platform::Transform&, const platform::Vec3&, PointAllocator*) override { return true; }
  int id;
};

// Collectables count only from the first time the condition is asked. With id 3 and 2 required,
// the early berry is ignored, berry and apple make 1, and the second berry makes 2. With any
// collectable allowed, berry and apple are already 2.
TEST_F(TutorialOverlaysTest, CollectablesConditionCountsFromItsFirstAsk) {
  FakeCollectable berry(3), apple(5);
  struct Case {
    bool any;
    int required;
    // The expected answers at the three moments the condition is asked, in order.
    bool firstAsk, afterBerryApple, afterSecondBerry;
  } cases[] = {{false, 0, true, true, true}, {false, 2, false, false, true}, {true, 2, false, true, true},
               {false, 3, false, false, false}};
  // The last case shows that the early berry is left out: three berries are collected in all, but
  // only two after the first ask, so a requirement of 3 is never met.
  for (const Case& c : cases) {
    auto& condition = Make("condition").AddComponent<TutorialCollectablesCondition>();
    condition._anyCollectable = c.any;
    condition._collectableId = 3;
    condition._requiredCount = c.required;
    TrainLevelSystem::OnCollectableCollected.Invoke(berry);  // before the first ask: not counted
    EXPECT_EQ(condition.IsMet(), c.firstAsk);
    TrainLevelSystem::OnCollectableCollected.Invoke(berry);
    TrainLevelSystem::OnCollectableCollected.Invoke(apple);
    EXPECT_EQ(condition.IsMet(), c.afterBerryApple) << c.required;
    TrainLevelSystem::OnCollectableCollected.Invoke(berry);
    EXPECT_EQ(condition.IsMet(), c.afterSecondBerry) << c.required;
    // The event is shared by all rounds, so each condition is removed before the next one is made.
    engine.DestroyNow(condition.Owner());
  }
  TrainLevelSystem::OnCollectableCollected.Invoke(berry);  // no listener left behind
}

}  // namespace
}  // namespace game
