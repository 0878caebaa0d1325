/*
 * Drives a button inside a scroll list, and lone ones outside it, with simulated pointer input and
 * checks what they report. The button events and the sound service write into one journal, so a
 * test can compare the order of sound, click and releases as a list of words. Play and Step move
 * the time on, which lets a tween be caught half way, finished or cut short. A test with several
 * parts plays the release tween out before it clears the journal, or a late event would land in
 * the next part.
 */
#include "modules/ui/BaseButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/ISoundService.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/ScrollRect.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using platform::SceneObject;
using platform::Vec2;
using platform::ui::Image;
using platform::ui::ScrollRect;

class RecordingSound : public ISoundService {
 public:
  // Keeps only a pointer, so the journal has to outlive the service.
  explicit RecordingSound(platform::testing::Journal& journal) : _journal(&journal) {}
  void Play(std::string_view name) override { _journal->push_back("sound " + std::string(name)); }
  void PlayDefaultClick() override { _journal->push_back("sound default"); }

 private:
  platform::testing::Journal* _journal;
};

// The input module has touch semantics: a release is followed by the pointer's exit,
// which releases the button once more (it never clicks then).
//
// A 600 x 800 vertical list (content 2000 long, at its top) holding a 200 tall button
// whose middle is at (400, 700) on screen; the button scales its own transform.
class ButtonTest : public testing::WidgetTest {
 protected:
  ButtonTest() {
    // Bound before AddButton runs at the end of this constructor, because that injects the button
    // from the container.
    container.Bind<ISoundService>().FromInstance(sound);
    MakeEventSystem();
    SceneObject& view = MakeImage("List", canvas, 100, 100, 600, 800);
    scroll = &view.AddComponent<ScrollRect>();
    SceneObject& viewport = MakeFill("Viewport", view);
    SceneObject& content = Make("Content", &viewport);
    content.AddComponent<platform::ui::RectTransform>().SetLayout({0, 1}, {1, 1}, {0.5f, 1}, Vec2(0), {0, 2000});
    scroll->viewport = &RectOf(viewport);
    scroll->content = &RectOf(content);
    scroll->horizontal = false;
    // Without inertia the content stays where the drag leaves it, so its position follows from the
    // pointer's movement alone.
    scroll->inertia = false;
    button = &AddButton("Button", content);
  }
  // Every button made here writes the same labels, so the journal does not tell which of two
  // buttons an entry came from.
  BaseButton& AddButton(const std::string& name, SceneObject& parent) {
    SceneObject& o = Make(name, &parent);
    // Anchored to the parent's top edge with the top edge 100 below it. In the list, whose top is
    // at 100 + 800 = 900, the button spans 600 to 800 on screen, which puts its middle at 700.
    o.AddComponent<platform::ui::RectTransform>().SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200});
    Image& image = o.AddComponent<Image>();
    image.color = platform::Color(0.8f, 0.6f, 0.4f, 1);
    BaseButton& b = o.AddComponent<BaseButton>();
    b._background = &image;
    b._targetScaleTransform = &o.GetTransform();
    b._animateColorOnClick = true;
    b._onClickedFx = &Make("Fx", &o).AddComponent<platform::ParticleSystem>();
    // Keeps the effect from starting by itself, so that PlayCount counts clicks only.
    b._onClickedFx->playOnAwake = false;
    container.Inject(b);
    for (auto [event, label] : {std::pair{&b.onClick, "click"}, std::pair{&b.onClickReleased, "released"},
                                std::pair{&b.onClickReleasedImmediately, "releasedNow"},
                                std::pair{&b.onClickStarted, "started"}})
      connections.push_back(event->AddListener([this, label = std::string(label)] { journal.push_back(label); }));
    // Comes last, so that the set-up finds the fields filled and the sound service injected.
    b.Initialize();
    return b;
  }
  // 0 with the list at its top; it grows as the content is dragged up.
  float ContentY() { return RectOf(scroll->content->Owner()).AnchoredPosition().y; }

  SceneObject& canvas = MakeCanvas("Canvas");
  ScrollRect* scroll = nullptr;
  BaseButton* button = nullptr;
  platform::di::Container container;
  std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>(journal);
  const Vec2 centre{400, 700};
};

TEST_F(ButtonTest, AClickComesOnPointerUpAfterItsFeedbackAndTheReleaseTween) {
  Down(centre);
  EXPECT_TRUE(button->IsPressedDown());
  Play(0.2f);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.95f, 1e-4f);
  EXPECT_LT(button->_background->color.r, 0.8f) << "darkened towards the target colour";
  Up(centre);
  // The last releasedNow comes from the pointer's exit after the up. The event released is still
  // missing, as its tween has only begun.
  EXPECT_THAT(journal, ElementsAre("started", "releasedNow", "sound default", "click", "releasedNow"));
  EXPECT_EQ(button->_onClickedFx->PlayCount(), 1u);
  EXPECT_DOUBLE_EQ(button->TimeLastClick(), platform::Time::TimeSinceStart());
  Play(0.2f);
  EXPECT_THAT(journal,
              ElementsAre("started", "releasedNow", "sound default", "click", "releasedNow", "released"));
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(button->_background->color, platform::Color(0.8f, 0.6f, 0.4f, 1));

  journal.clear();
  button->_playCustomSound = true;
  button->_soundName = "coin";
  // No time is played after this tap, so the journal ends before released.
  Tap(centre);
  EXPECT_THAT(journal, ElementsAre("started", "releasedNow", "sound coin", "click", "releasedNow"));
}

TEST_F(ButtonTest, TheDragIsHandedToTheScrollViewAtTwentyPixelsFromThePress) {
  // 19 px, in steps so that the distance adds up from the press: still a click.
  Down(centre);
  // The steps reach 4.75, 9.5, 14.25 and 19 pixels from the press, one short of
  // DRAG_DELTA_THRESHOLD.
  for (int i = 1; i <= 4; ++i) MoveTo(centre + Vec2(0, 19.0f * static_cast<float>(i) / 4));
  EXPECT_TRUE(button->IsPressedDown());
  Up(centre + Vec2(0, 19));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "click"), 1);
  Play(0.3f);

  // 20 px: released at once without a click, and the rest of the movement scrolls.
  journal.clear();
  Down(centre);
  // Reaches 5, 10, 15 and 20 pixels; the last step meets the threshold exactly, which already
  // counts as passed.
  for (int i = 1; i <= 4; ++i) MoveTo(centre + Vec2(0, 5.0f * static_cast<float>(i)));
  EXPECT_FALSE(button->IsPressedDown());
  EXPECT_THAT(journal, ElementsAre("started", "releasedNow"));
  EXPECT_FLOAT_EQ(ContentY(), 0);
  MoveTo(centre + Vec2(0, 80));
  // The 20 pixels spent on the hand-over do not scroll: 80 - 20 = 60.
  EXPECT_NEAR(ContentY(), 60, 1e-3f);
  EXPECT_TRUE(scroll->IsDragging());
  Up(centre + Vec2(0, 80));
  EXPECT_FALSE(scroll->IsDragging()) << "the end of the drag reached the list";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "click"), 0);
}

TEST_F(ButtonTest, WithoutAScrollViewMovementNeverCancelsAClick) {
  BaseButton& lone = AddButton("Lone", canvas);
  // Covers 700 to 1000 across and 1200 to 1500 up, clear of the list, with its middle at (850,
  // 1350).
  RectOf(lone.Owner()).SetLayout(Vec2(0), Vec2(0), Vec2(0), {700, 1200}, {300, 300});
  const Vec2 at(850, 1350);
  Down(at);
  MoveTo(at + Vec2(100, 0));
  // About 126 pixels from the press, far over the threshold, yet at (970, 1390) still inside the
  // button, as a click requires.
  MoveTo(at + Vec2(120, 40));
  journal.clear();
  Up(at + Vec2(120, 40));
  EXPECT_THAT(journal, ElementsAre("releasedNow", "sound default", "click", "releasedNow"));
}

TEST_F(ButtonTest, ReleasesWithoutAClick) {
  BaseButton& lone = AddButton("Lone", canvas);  // no list: moving out is no drag
  RectOf(lone.Owner()).SetLayout(Vec2(0), Vec2(0), Vec2(0), {700, 1200}, {300, 300});
  const Vec2 at(850, 1350);
  struct Case {
    const char* what;
    std::function<void()> during;
    std::vector<std::string> journal;
  };
  // In the second case the up itself releases, without a click since the button is no longer
  // interactable, and the exit after it releases again.
  const Case cases[] = {
      // The exit releases; the later up does nothing; the exit after it releases again.
      {"the pointer leaves and comes back", [&] { MoveTo({300, 300}); MoveTo(at); },
       {"started", "releasedNow", "releasedNow"}},
      {"made not interactable while pressed", [&] { lone.SetInteractable(false); },
       {"started", "releasedNow", "releasedNow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    // Undoes what a case may have switched off, so that the cases do not depend on their order.
    lone.SetInteractable(true);
    Down(at);
    c.during();
    Up(at);
    EXPECT_THAT(journal, ElementsAreArray(c.journal));
    EXPECT_FALSE(lone.IsPressedDown());
    // Lets the release tween end here, so that its released event is gone with the next clear.
    Play(0.3f);
  }
  EXPECT_EQ(lone.TimeLastClick(), 0) << "only clicks set the time";
}

TEST_F(ButtonTest, AHoverThatEndsStillReleasesAndASecondPressIsIgnored) {
  MoveTo(centre);
  // Beyond the list's right edge at 700, so the pointer leaves the button without ever having
  // pressed it.
  MoveTo({800, 700});
  EXPECT_THAT(journal, ElementsAre("releasedNow"));
  Play(0.3f);
  EXPECT_THAT(journal, ElementsAre("releasedNow", "released"));

  journal.clear();
  Down(centre, 0);
  // A second pointer, with id 1, while the first still holds the button: no second started, and
  // its own up below adds no click.
  Down(centre, 1);
  EXPECT_THAT(journal, ElementsAre("started"));
  Up(centre, 0);
  Up(centre, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "click"), 1);
}

TEST_F(ButtonTest, ANewPressCutsTheReleaseTweenAndItsEventShort) {
  Tap(centre);
  // No time passes after the tap, so the first release tween is still running when this press
  // arrives.
  Down(centre);
  Up(centre);
  Play(0.3f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "click"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "released"), 1) << "the first release tween was killed";
}

TEST_F(ButtonTest, ANotInteractableButtonHandsAnyDragOverAtOnce) {
  button->SetInteractable(false);
  Down(centre);
  EXPECT_THAT(journal, IsEmpty());
  // Two pixels are enough here, where an interactable button would wait for twenty.
  MoveTo(centre + Vec2(0, 2));
  EXPECT_THAT(journal, ElementsAre("releasedNow"));
  MoveTo(centre + Vec2(0, 42));
  // Only the movement after the hand-over scrolls: 42 - 2 = 40.
  EXPECT_NEAR(ContentY(), 40, 1e-3f);
  Up(centre + Vec2(0, 42));
  Play(0.3f);
  // The second releasedNow is the exit after the up. Both releases together give one released, at
  // the end of the tween.
  EXPECT_THAT(journal, ElementsAre("releasedNow", "releasedNow", "released"));
}

TEST_F(ButtonTest, DisablingWhilePressedCountsAsAPointerUpWithoutData) {
  Down(centre);
  journal.clear();
  button->SetEnabled(false);
  // The click still counts. There is no second releasedNow, because no pointer exit follows as it
  // does after Up.
  EXPECT_THAT(journal, ElementsAre("releasedNow", "sound default", "click"));
}

TEST_F(ButtonTest, WithoutAnimationTheReleasedEventsComeTogether) {
  button->_animateOnClick = false;
  Down(centre);
  Up(centre);
  // With no tween to wait for, each release reports released at once, so the up and the exit give
  // one each.
  EXPECT_THAT(journal,
              ElementsAre("started", "releasedNow", "sound default", "click", "released", "releasedNow", "released"));
}

TEST_F(ButtonTest, SetColorBackgroundEndsTheClickTweenAndNeedsABackground) {
  Down(centre);
  Up(centre);
  // One frame only, so that the release tween is under way when the colour is set.
  Step();
  button->SetColorBackground(platform::Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1) << "the release tween's end applied";
  EXPECT_EQ(button->_background->color, platform::Color(0, 0, 1, 1));
  EXPECT_EQ(journal.back(), "released");
  // A full press and release shows that the tween returns to blue and not to the colour the button
  // started with.
  Down(centre);
  Play(0.2f);
  Up(centre);
  Play(0.3f);
  EXPECT_EQ(button->_background->color, platform::Color(0, 0, 1, 1)) << "the new resting colour";

  platform::testing::LogCapture log;
  // An empty reference must lead to a logged error that names the button's object, not to a crash.
  button->_background.Reset();
  button->SetColorBackground(platform::Color::Black());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "No background assigned for Button"));
}

TEST_F(ButtonTest, InteractabilitySwapsTheBackgroundsLooks) {
  button->_changeSprite = true;
  button->_enabledSprite = "on";
  button->_disabledSprite = "off";
  button->_changeColor = true;
  button->_disabledColor = platform::Color(0.5f, 0.5f, 0.5f, 1);
  button->_changeMaterial = true;
  button->_disabledMaterial = "grey";
  // The fields above were changed after Initialize, and their looks appear with this call.
  button->SetInteractable(false);
  EXPECT_EQ(button->_background->sprite, "off");
  EXPECT_EQ(button->_background->color, platform::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(button->_background->material, "grey");
  button->SetInteractable(true);
  EXPECT_EQ(button->_background->sprite, "on");
  EXPECT_EQ(button->_background->material, "");
}

}  // namespace
}  // namespace modules::ui
