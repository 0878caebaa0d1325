/*
 * Checks show and hide animations on a small canvas: the values they start from and leave behind,
 * the lengths they report, and what becomes of a sequence that is still running. A test adds an
 * animation component, sets its fields, usually calls Initialize, which measures by building
 * sequences, then moves time on with Step or Play and reads alpha, scale, position or animator
 * state. A minimal UI host gives the slides the container whose borders they start from. Settings
 * that affect measuring, such as the duration and the UI system, have to be in place before
 * Initialize.
 */
#include <gtest/gtest.h>

#include "modules/ui/CinematicUIAnimation.h"
#include "modules/ui/FadeUIAnimation.h"
#include "modules/ui/IUISystemBase.h"
#include "modules/ui/SlideUIAnimations.h"
#include "modules/ui/UIAnimations.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/di/Container.h"
#include "platform/media/Animator.h"

namespace modules::ui {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;
namespace tween = platform::tween;

// Answers only the camera and the container, as a host that builds its slides before
// its menu stack would.
class ContainerOnly : public IUISystemBase {
 public:
  // Keeps a bare pointer, so the rectangle must outlive this host; the fixture passes its own
  // canvas.
  explicit ContainerOnly(RectTransform* container) : _container(container) {}
  platform::Camera* UICamera() const override { return nullptr; }
  RectTransform* UIContainer() const override { return _container; }
  void Initialize() override {}
  void Dispose() override {}
  tween::Sequence ShowMenu(std::string_view) override { return tween::NewSequence(); }
  tween::Sequence HideMenu(std::string_view) override { return tween::NewSequence(); }
  void Tick(float) override {}

 protected:
  IMenuController* FindRegisteredController(std::string_view) const override { return nullptr; }

 private:
  RectTransform* _container;
};

class VisibilityTest : public testing::WidgetTest {
 protected:
  // A 400 x 300 panel at the centre of the 1080 x 1920 canvas, with a full-screen
  // background behind it.
  VisibilityTest() {
    // The arguments end with position and size. Both anchors sit at the centre, so {400, 300} is
    // the panel's real size; the background's anchors stretch from 0 to 1, so a zero size fills
    // the canvas. Both replace the 10 x 10 rectangles given at creation.
    RectOf(content.Owner()).SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), {400, 300});
    RectOf(background.Owner()).SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  }
  template <class Kind>
  Kind& Add() {
    // Leaves Initialize to the test, which can still change the duration or flags that measuring
    // depends on.
    Kind& k = canvas.AddComponent<Kind>();
    k._content = &content;
    k._background = &background;
    return k;
  }
  Vec2 ContentPos() { return RectOf(content.Owner()).AnchoredPosition(); }

  // Declared first because the groups and the UI host below are built from it, and members are
  // initialised in declaration order.
  SceneObject& canvas = MakeCanvas("Canvas");
  CanvasGroup& background = MakeGroup("Background", canvas, 0, 0, 10, 10);
  CanvasGroup& content = MakeGroup("Content", canvas, 0, 0, 10, 10);
  std::shared_ptr<IUISystemBase> ui = std::make_shared<ContainerOnly>(&RectOf(canvas));
};

TEST_F(VisibilityTest, LengthsAreMeasuredAtInitializeWithoutChangingAnything) {
  FadeUIAnimation& fade = Add<FadeUIAnimation>();
  EXPECT_EQ(fade.LengthShowAnimation(), 0);
  // Half alpha is neither end of a fade, so a measuring sequence that ran would be noticed.
  content.alpha = 0.5f;
  fade.Initialize();
  EXPECT_FLOAT_EQ(fade.LengthShowAnimation(), 0.2f);
  EXPECT_FLOAT_EQ(fade.LengthHideAnimation(), 0.2f);
  // Measuring builds the show first and the hide second, which is why the hide is the one left as
  // current.
  ASSERT_TRUE(fade.CurrentSequence());
  EXPECT_TRUE(fade.CurrentSequence()->IsActive()) << "the paused hide is current";
  EXPECT_FALSE(fade.CurrentSequence()->IsPlaying());
  // Five times the 0.2 length: enough for the paused hide to finish if it were running.
  Play(1);
  EXPECT_FLOAT_EQ(content.alpha, 0.5f) << "the measuring sequences never ran";

  // With _completePrevious the measuring show is completed, and shows.
  FadeUIAnimation& completing = Add<FadeUIAnimation>();
  completing._completePrevious = true;
  completing._duration = 0.5f;
  content.alpha = 0.5f;
  // Building the hide completes the show built just before it, taking alpha from 0.5 to 1. The
  // hide itself stays paused, so alpha does not go on to 0.
  completing.Initialize();
  EXPECT_FLOAT_EQ(content.alpha, 1);
  EXPECT_FLOAT_EQ(completing.LengthHideAnimation(), 0.5f);
}

TEST_F(VisibilityTest, ThePreviousSequenceIsKilledCompletedOrLeftRunning) {
  FadeUIAnimation& fade = Add<FadeUIAnimation>();
  fade._duration = 0.5f;
  fade.Initialize();

  // Defaults: a second show kills the first where it stands and fades from 0 again.
  bool firstEnded = false;
  // The flag tells a kill from a completion: a killed sequence must not run its OnComplete.
  fade.Show().OnComplete([&] { firstEnded = true; });
  Step(15);
  EXPECT_GT(content.alpha, 0.5f);
  fade.Show();
  Step();
  // Alpha was above 0.5 one frame earlier, so a value under 0.2 proves the restart from 0 rather
  // than a fade from where the first show stood.
  EXPECT_LT(content.alpha, 0.2f);
  Play(0.5f);
  EXPECT_FALSE(firstEnded);
  EXPECT_FLOAT_EQ(content.alpha, 1);

  // Completing: a show during a hide first completes the hide, callbacks included.
  fade._completePrevious = true;
  bool hidden = false;
  fade.Hide().OnComplete([&] { hidden = true; });
  Step(5);
  // Alpha is never -1, so reading 0 later also proves that OnStart ran.
  float alphaAtShow = -1;
  fade.Show().OnStart([&] { alphaAtShow = content.alpha; });
  // No frame has passed since Show was called: the hide's end state and callback come from within
  // that call.
  EXPECT_TRUE(hidden);
  EXPECT_FLOAT_EQ(content.alpha, 0);
  Step();
  EXPECT_FLOAT_EQ(alphaAtShow, 0);

  // Not handled: the two run side by side until the older ends.
  fade._handlePreviousSequence = false;
  // Lets the show above finish first, so that only the next two sequences overlap.
  Play(0.5f);
  tween::Sequence older = fade.Hide();
  Step(10);
  tween::Sequence newer = fade.Show();
  Step(2);
  EXPECT_TRUE(older.IsActive());
  EXPECT_TRUE(newer.IsActive());
  // The newer sequence is two frames into its 0.5, so this is long enough to end both.
  Play(0.5f);
  EXPECT_FALSE(older.IsActive());
  EXPECT_FALSE(newer.IsActive());
}

// There is no Step or Play in this test, so whatever it sees was done inside the calls themselves.
TEST_F(VisibilityTest, InstantFormsApplyTheEndStateAndEveryCallbackBeforeReturning) {
  ShowUpUIAnimation& showUp = Add<ShowUpUIAnimation>();
  showUp.Initialize();
  showUp.HideInstantly();
  EXPECT_FLOAT_EQ(content.alpha, 0);
  EXPECT_FLOAT_EQ(background.alpha, 0);
  EXPECT_EQ(content.GetTransform().LocalScale(), UIAnimations::SmallVector());
  showUp.ShowInstantly();
  EXPECT_FLOAT_EQ(content.alpha, 1);
  EXPECT_FLOAT_EQ(background.alpha, 1);
  EXPECT_EQ(content.GetTransform().LocalScale(), Vec3(1));
  ASSERT_TRUE(showUp.CurrentSequence()) << "the completed sequence stays current";
  // The handle still refers to a sequence, but a finished one; code that asks whether something is
  // running must use IsActive, not test the handle.
  EXPECT_FALSE(showUp.CurrentSequence()->IsActive());
}

TEST_F(VisibilityTest, ShowUpStartsTinyAndTransparentAndBouncesIn) {
  ShowUpUIAnimation& showUp = Add<ShowUpUIAnimation>();
  showUp._duration = 0.5f;
  showUp.Initialize();
  EXPECT_FLOAT_EQ(showUp.LengthShowAnimation(), 0.5f);
  tween::Sequence s = showUp.Show();
  Step();
  EXPECT_LT(content.GetTransform().LocalScale().x, 0.2f);
  EXPECT_LT(content.alpha, 0.1f);
  // Records the largest scale on the way. A plain ease would never pass 1; a peak above 1.05 shows
  // the overshoot, after which the scale must settle at exactly 1.
  float peak = 0;
  while (s.IsActive()) {
    Step();
    peak = std::max(peak, content.GetTransform().LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(content.GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(content.alpha, 1);
}

TEST_F(VisibilityTest, SlideFromTopEntersFromAboveTheContainerAndEndsAtItsPlace) {
  SlideFromTopUIAnimation& slide = Add<SlideFromTopUIAnimation>();
  platform::di::Container container;
  container.Bind<IUISystemBase>().FromInstance(ui);
  // Comes before Initialize because measuring a slide needs the UI system for the container's
  // borders.
  container.Inject(slide);
  // Off centre on both axes, so a slide that lost x or returned to the origin would fail.
  RectOf(content.Owner()).SetAnchoredPosition({40, -100});
  slide.Initialize();
  EXPECT_FLOAT_EQ(slide.LengthShowAnimation(), 0.2f);
  EXPECT_FLOAT_EQ(slide.ContentHeight(), 300);
  EXPECT_EQ(ContentPos(), Vec2(40, -100)) << "measuring moved nothing";

  slide.Show();
  Step();
  // Its bottom edge starts on the container's top border: -100 + (960 + 100) + 150.
  EXPECT_GT(ContentPos().y, 900);
  EXPECT_LT(ContentPos().y, 1110);
  EXPECT_FLOAT_EQ(ContentPos().x, 40);
  Play(0.2f);
  EXPECT_EQ(ContentPos(), Vec2(40, -100));
  EXPECT_FLOAT_EQ(content.alpha, 1);

  slide.Hide();
  Step(6);
  // The hide left from -100, so a positive y means it has already crossed the centre.
  EXPECT_GT(ContentPos().y, 0) << "on its way up";
  Play(0.2f);
  // The hide ends by returning the content to its place while alpha is 0, so the next show
  // measures from the resting position and not from above the border.
  EXPECT_EQ(ContentPos(), Vec2(40, -100)) << "put back, invisible";
  EXPECT_FLOAT_EQ(content.alpha, 0);
  EXPECT_FLOAT_EQ(background.alpha, 0);
}

TEST_F(VisibilityTest, ASlideMeasuresFromWhereTheContentStandsAndDisposeRestoresOnlyY) {
  SlideFromTopUIAnimation& slide = Add<SlideFromTopUIAnimation>();
  slide._uiSystem = ui;
  slide._duration = 1;
  slide.Initialize();
  slide.Hide();
  Step(30);
  // Read before the next Show, since the distance that show measures depends on this height.
  const float midway = ContentPos().y;
  EXPECT_GT(midway, 100);
  // The new show measures from midway: its top distance is shorter by midway, so it
  // starts that much lower than the usual 1110.
  slide.Show();
  Step();
  EXPECT_LT(ContentPos().y, 1110 - midway);
  // With midway at 300, for instance, the start would be 1110 - 300 = 810; the factor 0.9 allows
  // for the one frame already played.
  EXPECT_GT(ContentPos().y, (1110 - midway) * 0.9f);

  // Moves x by hand during the show and passes y through unchanged, so that x and y can be told
  // apart after Dispose.
  RectOf(content.Owner()).SetAnchoredPosition({33, ContentPos().y});
  slide.Dispose();
  // Further frames would move the content again if Dispose had left the show running.
  Step(3);
  EXPECT_EQ(ContentPos(), Vec2(33, 0)) << "y back to the remembered place, x where it was left";
}

TEST_F(VisibilityTest, SlideFromTopAndBottomSplitsAtTheBorders) {
  CanvasGroup& bottom = MakeGroup("Bottom", canvas, 0, 0, 10, 10);
  RectOf(bottom.Owner()).SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, -500}, {600, 200});
  // Added directly, not through Add, because this animation takes two contents in fields of its
  // own.
  SlideFromTopAndBottomUIAnimation& slide = canvas.AddComponent<SlideFromTopAndBottomUIAnimation>();
  slide._contentAppearFromTop = &content;
  slide._contentAppearFromBottom = &bottom;
  slide._uiSystem = ui;
  slide._duration = 1000;  // a frame moves nothing that shows
  slide.Initialize();
  EXPECT_FLOAT_EQ(slide.TopContentHeight(), 300);
  EXPECT_FLOAT_EQ(slide.BottomContentHeight(), 200);
  tween::Sequence show = slide.Show();
  Step();
  EXPECT_NEAR(ContentPos().y, 1110, 0.1f);
  // Its top edge on the container's bottom border: -500 - (-500 + 960) - 100.
  EXPECT_NEAR(RectOf(bottom.Owner()).AnchoredPosition().y, -1060, 0.1f);
  // Jumps to the end state, as playing the 1000 long sequence frame by frame would be impractical.
  show.Complete(true);
  EXPECT_EQ(ContentPos(), Vec2(0));
  EXPECT_EQ(RectOf(bottom.Owner()).AnchoredPosition(), Vec2(0, -500));
  EXPECT_FLOAT_EQ(bottom.alpha, 1);
}

TEST_F(VisibilityTest, MissingReferencesLogOneErrorAndGiveAnEmptySequence) {
  platform::testing::LogCapture log;
  // Added without Add, so both references are unset, yet a single error is expected. It has to
  // name the object and the field, and the caller still gets a usable sequence.
  FadeUIAnimation& fade = canvas.AddComponent<FadeUIAnimation>();
  tween::Sequence s = fade.Show();
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("Canvas (")) << log.Dump();
  EXPECT_TRUE(log.Contains("_content")) << log.Dump();
  EXPECT_FLOAT_EQ(s.Duration(), 0);

  log.Clear();
  // Add supplies the content and background here, which leaves the UI system as the missing
  // reference.
  SlideFromTopUIAnimation& slide = Add<SlideFromTopUIAnimation>();
  slide.Initialize();  // no UI system injected: both measurements refuse
  EXPECT_EQ(slide.LengthShowAnimation(), 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "_uiSystem")) << log.Dump();

  log.Clear();
  CinematicUIAnimation& cinematic = canvas.AddComponent<CinematicUIAnimation>();
  EXPECT_FLOAT_EQ(cinematic.Show().Duration(), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  // Lets frames pass over the empty sequences; the test would fail if one of them threw.
  Play(0.5f);
}

// Show lasts 0.5 and leads to Idle, Hide lasts 0.4 and leads to Hidden; the two looping states are
// where the panel rests. The names and lengths must match the clips set in the test below.
platform::AnimatorController ShowHidePanel() {
  platform::AnimatorController c;
  c.states = {{.name = "Hidden", .loop = true},
              {.name = "Show", .length = 0.5f, .next = "Idle"},
              {.name = "Idle", .loop = true},
              {.name = "Hide", .length = 0.4f, .next = "Hidden"}};
  return c;
}

TEST_F(VisibilityTest, CinematicPlaysAnimatorStatesForTheClipsLengths) {
  SceneObject& host = Make("Cinematic", &canvas);
  SceneObject& rig = Make("Rig", &host);
  // Inactive before the animation is added, so finding the animator requires a search that
  // includes inactive children, and a later active state can only come from Show.
  rig.SetActive(false);
  platform::Animator& animator = rig.AddComponent<platform::Animator>();
  animator.SetController(ShowHidePanel());
  CinematicUIAnimation& cinematic = host.AddComponent<CinematicUIAnimation>();
  EXPECT_EQ(cinematic._animator.Get(), &animator) << "found among the inactive children";
  cinematic._showAnimationClip = {"Show", 0.5f};
  cinematic._hideAnimationClip = {"Hide", 0.4f};
  EXPECT_FLOAT_EQ(cinematic.LengthShowAnimation(), 0.5f) << "no initialisation needed";
  EXPECT_FLOAT_EQ(cinematic.LengthHideAnimation(), 0.4f);

  cinematic.Initialize();
  tween::Sequence show = cinematic.Show();
  EXPECT_FLOAT_EQ(show.Duration(), 0.5f);
  Step();
  EXPECT_TRUE(rig.ActiveSelf());
  EXPECT_EQ(animator.CurrentStateName(), "Show");
  Play(0.5f);
  EXPECT_FALSE(show.IsActive());
  cinematic.Hide();
  Step();
  EXPECT_EQ(animator.CurrentStateName(), "Hide");
  // Called in the middle of the hide and checked without a frame passing: the instant forms land
  // in the state that follows the clip, Idle after Show and Hidden after Hide.
  cinematic.ShowInstantly();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  cinematic.HideInstantly();
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
}

}  // namespace
}  // namespace modules::ui
