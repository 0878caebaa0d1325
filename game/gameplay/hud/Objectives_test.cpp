// The objectives panel: the entrance through the start and final layouts, the counters
// as icons land, and the panel of the real level scene.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/LayoutFollower.h"
#include "game/gameplay/hud/ObjectivesWidget.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/Time.h"
#include "platform/media/AudioLog.h"
#include "platform/media/ParticleSystem.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;
namespace ui = platform::ui;

// Measures between Position() values, so a widget and its slot can be compared although they hang
// under different parents.
float Distance(const platform::Transform& a, const platform::Transform& b) {
  return glm::distance(a.Position(), b.Position());
}

// Destruction is only queued at first, so a slot just given up is still among the children.
// Skipping the queued ones lets a test count right after TargetLayout, without a Step.
int ActiveChildren(const ui::LayoutGroup& group) {
  int n = 0;
  for (const auto& child : group.Owner().Children()) n += child->ActiveSelf() && !child->IsDestroyQueued() ? 1 : 0;
  return n;
}

// Builds the panel in code: a start row, a final row and three widgets, each with a LayoutFollower
// that moves it to its slot in a row. No _icon or _slider is set, so these tests also run the
// widgets with those refs empty.
class ObjectivesTest : public ui::testing::UiTest {
 protected:
  // One more than the two objectives of the entrance test, so a spare is left, and one fewer than
  // the four of the overflow test.
  static constexpr int WIDGETS = 3;

  void SetUp() override {
    platform::SceneObject& canvas = MakeCanvas("Hud");
    platform::SceneObject& panel = MakeFill("Objectives", canvas);
    // The final row along the top, the start row across the middle.
    startLayout = &Row("StartLayout", panel, 900, 60);
    finalLayout = &Row("FinalLayout", panel, 1700, 20);
    // The panel stays off until its layouts, widgets and their refs are in place, so nothing below
    // it becomes active half wired.
    panel.SetActive(false);
    widget = &panel.AddComponent<ObjectivesWidget>();
    widget->_startLayout = startLayout;
    widget->_finalLayout = finalLayout;
    platform::SceneObject& container = MakeFill("Widgets", panel);
    for (int i = 0; i < WIDGETS; ++i) {
      platform::SceneObject& o = MakeImage("Objective" + std::to_string(i), container, 0, 0, 160, 160);
      // Each widget is also off by itself, so switching the panel on shows none of them. Shown(i)
      // reads this own flag.
      o.SetActive(false);
      auto& single = o.AddComponent<SingleObjectiveWidget>();
      single._background = o.GetComponent<ui::Image>();
      single._counter = &MakeRect("Counter", o, 0, 0, 160, 40).AddComponent<ui::Text>();
      single._completed = &MakeRect("Completed", o, 110, 110, 50, 50);
      single._progressBarImage = &MakeImage("Fill", o, 0, 0, 160, 10).AddComponent<ui::Image>();
      single._particlesOnArrive.push_back(&Make("Burst", &o).AddComponent<platform::ParticleSystem>());
      // Off, so that a playing burst can only come from a landing.
      single._particlesOnArrive.back()->playOnAwake = false;
      single._completedBackground = "done_bg";
      o.AddComponent<LayoutFollower>();
      widget->_singleObjectives.push_back(&single);
      widgets.push_back(&single);
    }
    panel.SetActive(true);
    Step();
  }

  // Children keep their own size: the row neither controls nor stretches them. A slot's place then
  // follows from the number of slots, their width and the spacing alone.
  ui::LayoutGroup& Row(const std::string& name, platform::SceneObject& parent, float y, float spacing) {
    platform::SceneObject& o = MakeRect(name, parent, 0, y, 1080, 200);
    auto& row = o.AddComponent<ui::HorizontalLayoutGroup>();
    row.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    row.SetSpacing(spacing);
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    return row;
  }

  // The coroutine takes all it needs as parameters, which are copied into its frame and outlive
  // the call. The panel and the flag behind `done` must last until it ends; the flag is set only
  // after the whole entrance has finished.
  static platform::Routine Entrance(ObjectivesWidget* panel, std::vector<ObjectiveModel> objectives, bool* done) {
    co_await panel->ShowObjectives(std::move(objectives));
    *done = true;
  }
  static ObjectiveModel Objective(int element, int count) {
    ObjectiveModel o;
    o.ElementNumber = element;
    o.ElementCount = count;
    return o;
  }
  LayoutFollower& Follower(int i) { return *widgets[i]->GetComponent<LayoutFollower>(); }
  // Valid only while the follower has a slot: Placeholder() is null before the first move to a
  // layout and after a move to none.
  platform::Transform& Slot(int i) { return *Follower(i).Placeholder(); }
  bool Shown(int i) { return widgets[i]->Owner().ActiveSelf(); }

  // Plain pointers to objects the scene owns; they are good for one test, as SetUp builds the
  // panel anew.
  ObjectivesWidget* widget = nullptr;
  std::vector<SingleObjectiveWidget*> widgets;
  ui::LayoutGroup* startLayout = nullptr;
  ui::LayoutGroup* finalLayout = nullptr;
};

// The timeline from t0: the first widget at 0, the second at 1.1 s, the first leaves for the final
// row at 2.2 + 0.15 = 2.35 s, the second at 3.4 s, and the routine ends at 4.45 s. The checks
// stand just before or after these moments.
TEST_F(ObjectivesTest, WidgetsComeInOneByOneThenGlideIntoTheFinalLayout) {
  bool done = false;
  const double t0 = platform::Time::TimeSinceStart();
  // Times count from t0 and not from the last call, so the overshoot of a frame doesn't add up
  // over the calls.
  auto stepTo = [&](double t) {
    while (platform::Time::TimeSinceStart() - t0 < t) Step();
  };
  // The routine runs up to its first wait inside StartRoutine, so the first widget can be checked
  // without a Step.
  widget->StartRoutine(Entrance(widget, {Objective(4, 5), Objective(9, 3)}, &done));
  // The first is placed at once in its start slot; the others wait their turn.
  ASSERT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(Follower(0).TargetLayout(), startLayout);
  EXPECT_LT(Distance(widgets[0]->GetTransform(), Slot(0)), 0.01f);
  EXPECT_FALSE(Follower(0).IsMoving());
  const Vec3 alone = widgets[0]->GetTransform().Position();

  stepTo(1.05);
  EXPECT_FALSE(Shown(1));
  stepTo(1.15);  // the follower's duration plus 0.1 s
  ASSERT_TRUE(Shown(1));
  EXPECT_EQ(ActiveChildren(*startLayout), 2);
  EXPECT_LT(Distance(widgets[1]->GetTransform(), Slot(1)), 0.01f);  // a first placement jumps
  // The first makes room: an elastic glide, which overshoots its new slot before settling.
  EXPECT_TRUE(Follower(0).IsMoving());
  // Alone, the first slot is centred at 540 of the row's 1080. With two slots of 160 and a spacing
  // of 60 the content is 380 wide and starts at 350, so the first centre moves to 430: 110 to the
  // left, well over the 50 asked for.
  const float newX = Slot(0).Position().x;
  ASSERT_LT(newX, alone.x - 50);
  float leftmost = widgets[0]->GetTransform().Position().x;
  // The overshoot lasts only a few frames, so the lowest x is gathered on every frame. The sixty
  // frames must also cover the rest of the glide, as the follower has to be at rest afterwards.
  for (int f = 0; f < 60; ++f) {
    Step();
    leftmost = std::min(leftmost, widgets[0]->GetTransform().Position().x);
  }
  EXPECT_LT(leftmost, newX - 1);
  EXPECT_FALSE(Follower(0).IsMoving());
  EXPECT_LT(Distance(widgets[0]->GetTransform(), Slot(0)), 0.01f);

  // 2 x 1.1 s, 0.15 s, then one by one into the final row, 1.05 s each.
  stepTo(2.4);
  // At 2.4 s only the first has been sent on; the second keeps its start slot until its own turn.
  EXPECT_EQ(Follower(0).TargetLayout(), finalLayout);
  EXPECT_EQ(Follower(1).TargetLayout(), startLayout);
  stepTo(3.45);
  EXPECT_EQ(Follower(1).TargetLayout(), finalLayout);
  stepTo(4.4);
  EXPECT_FALSE(done);
  stepTo(4.55);
  EXPECT_TRUE(done);
  // A slot moves with its widget: none stays behind to hold space in the start row.
  EXPECT_EQ(ActiveChildren(*startLayout), 0);
  EXPECT_EQ(ActiveChildren(*finalLayout), 2);
  for (int i : {0, 1}) EXPECT_LT(Distance(widgets[i]->GetTransform(), Slot(i)), 0.01f) << i;
  // The final row begins at 1700 and the start row at 900, so this height can only be the final
  // row.
  EXPECT_GT(widgets[0]->GetTransform().Position().y, 1700);

  // Settled, the widgets and their followers only look each frame.
  {
    // The frames must come after the glides have ended, since only resting widgets are held to
    // zero allocations.
    platform::testing::AllocationCounter allocations;
    Step(30);
    EXPECT_EQ(allocations.Count(), 0u);
  }

  // Only shown widgets are targets; the spare one stays hidden.
  EXPECT_EQ(widget->GetTargetForElement(4), &widgets[0]->GetTransform());
  EXPECT_EQ(widget->GetTargetForElement(9), &widgets[1]->GetTransform());
  // 0 is also the element number of a widget that was never given an objective, so the spare would
  // match if the number alone were compared.
  EXPECT_EQ(widget->GetTargetForElement(0), nullptr);
  EXPECT_FALSE(Shown(2));
}

// With four objectives for three widgets none is shown, not the first three. The routine still
// ends, within StartRoutine itself, so a start sequence waiting for it goes on.
TEST_F(ObjectivesTest, MoreObjectivesThanWidgetsShowsNone) {
  bool done = false;
  widget->StartRoutine(Entrance(widget, {Objective(1, 1), Objective(2, 1), Objective(3, 1), Objective(4, 1)}, &done));
  EXPECT_TRUE(done);
  for (int i = 0; i < WIDGETS; ++i) EXPECT_FALSE(Shown(i)) << i;
  for (int element : {1, 2, 3, 4}) EXPECT_EQ(widget->GetTargetForElement(element), nullptr) << element;
}

// SetObjective and Show are called directly, so the counters are tested without the entrance and
// its waits.
TEST_F(ObjectivesTest, CountersCountDownAndCompleteOnceAtZero) {
  SingleObjectiveWidget& w = *widgets[0];
  w.SetObjective(Objective(7, 2));
  w.Show();
  // The row points at the widget's live state, so it is fetched once and shows the new values
  // after each landing below.
  const ObjectivesWidget::Row* row = widget->RowOf(7);
  ASSERT_EQ(row, &w.State());
  ui::Text& counter = *w._counter;
  ui::Image& fill = *w._progressBarImage;
  platform::ParticleSystem& burst = *w._particlesOnArrive[0];
  EXPECT_EQ(counter.GetText(), "x2");
  EXPECT_FALSE(w._completed->ActiveSelf());
  EXPECT_EQ(fill.color, w._ongoingColor);

  // What one landing must leave behind. From a start of 2, a count of 1 gives (2 - 1) / 2 = 0.5
  // and 0 gives 1; a count of -1 would give 1.5, but the bar stays at 1 while the text shows the
  // true count.
  struct Landing {
    int count;
    std::string text;
    float progress;
    bool completed;
  };
  // Icons of a completed objective still land and count; the completion stays as it was.
  const Landing landings[] = {{1, "x1", 0.5f, false}, {0, "x0", 1, true}, {-1, "x-1", 1, true}};
  for (const Landing& l : landings) {
    // Stopped before each landing, so that IsPlaying proves a burst of this landing and not of the
    // one before.
    burst.Stop();
    // The form with a count needs no running level; the one without reads it from the level run.
    widget->UpdateElement(7, l.count);
    EXPECT_TRUE(burst.IsPlaying()) << l.count;
    EXPECT_EQ(counter.GetText(), l.text);
    EXPECT_FLOAT_EQ(row->progress, l.progress) << l.count;
    EXPECT_EQ(row->completed, l.completed) << l.count;
    EXPECT_EQ(w._completed->ActiveSelf(), l.completed) << l.count;
    // The counter and the completion mark take turns: exactly one of them is active.
    EXPECT_EQ(counter.Owner().ActiveSelf(), !l.completed) << l.count;
    EXPECT_EQ(fill.color, l.completed ? w._completedColor : w._ongoingColor) << l.count;
  }
  EXPECT_EQ(w._background->sprite, "done_bg");
  // An element without a widget is left alone.
  widget->UpdateElement(8, 0);
  EXPECT_EQ(widget->RowOf(8), nullptr);
}

// Follows one slot through its life: made by the first real move, kept for the same group, hidden
// with its element, dropped for no group and destroyed with the element.
TEST_F(ObjectivesTest, AFollowerKeepsOneSlotAndItGoesWithIt) {
  LayoutFollower& f = Follower(0);
  platform::SceneObject& element = widgets[0]->Owner();
  element.SetActive(true);
  // A group set before any move is only the field's value: no slot is made for it.
  f._targetLayout = finalLayout;
  f.TargetLayout(finalLayout);
  EXPECT_EQ(f.Placeholder(), nullptr);

  f.TargetLayout(startLayout);
  ASSERT_NE(f.Placeholder(), nullptr);
  EXPECT_EQ(f.Placeholder()->Owner().Name(), "Objective0_placeholder");
  // The slot takes the element's width, so the row reserves the space the element will fill.
  EXPECT_EQ(f.Placeholder()->rect().width, 160);
  platform::ui::RectTransform* slot = f.Placeholder();
  f.TargetLayout(startLayout);  // the same group again
  EXPECT_EQ(f.Placeholder(), slot);
  EXPECT_EQ(ActiveChildren(*startLayout), 1);

  // The slot hides and shows with the element.
  element.SetActive(false);
  EXPECT_EQ(ActiveChildren(*startLayout), 0);
  element.SetActive(true);
  EXPECT_EQ(ActiveChildren(*startLayout), 1);

  f.TargetLayout(nullptr);
  EXPECT_EQ(f.Placeholder(), nullptr);
  EXPECT_EQ(ActiveChildren(*startLayout), 0);
  f.TargetLayout(finalLayout);
  // Held by a Ref because the slot is about to be destroyed; a Ref can still be asked about it, a
  // plain pointer could not.
  platform::Ref<platform::SceneObject> last(&f.Placeholder()->Owner());
  platform::Destroy(element);
  Step(2);
  EXPECT_TRUE(last.IsDestroyed());
  EXPECT_EQ(ActiveChildren(*finalLayout), 0);
}

// ---- the level scene's panel ----

class LevelObjectivesTest : public testing::GameTest {
 protected:
  // The screen size is set before the game starts, so the scene is laid out for it from the first
  // frame. PlayToRunning then takes the level past its start sequence, so the tests find the
  // entrance finished.
  void SetUp() override {
    platform::Screen::Set(1080, 1920, 160);
    GameTest::SetUp();
    BootMenu();
    PlayToRunning();
    panel = dynamic_cast<ObjectivesWidget*>(Run()->_objectivesWidget.Get());
    ASSERT_NE(panel, nullptr);
  }
  // The screen size is static state and would carry over into later tests.
  void TearDown() override { platform::Screen::ResetToDefaults(); }
  const platform::AudioLog& Audio() { return engine.Module<platform::AudioLog>(); }

  ObjectivesWidget* panel = nullptr;
};

TEST_F(LevelObjectivesTest, TheLevelsObjectivesShowInTheFinalLayoutAndCountDownAsIconsLand) {
  const std::vector<ObjectiveModel>& objectives = Run()->Objectives();
  ASSERT_EQ(objectives.size(), 1u);
  // At least one spare widget is needed, or the loop over the hidden ones would check nothing.
  ASSERT_GE(panel->_singleObjectives.size(), 2u);
  EXPECT_EQ(Audio().Count("show_objective"), 1u);
  SingleObjectiveWidget* shown = panel->_singleObjectives[0].Get();
  ASSERT_TRUE(shown->Owner().ActiveSelf());
  for (size_t i = 1; i < panel->_singleObjectives.size(); ++i)
    EXPECT_FALSE(panel->_singleObjectives[i]->Owner().ActiveSelf()) << i;
  LayoutFollower* follower = shown->GetComponent<LayoutFollower>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->TargetLayout(), panel->_finalLayout.Get());
  ASSERT_NE(follower->Placeholder(), nullptr);
  EXPECT_LT(Distance(shown->GetTransform(), *follower->Placeholder()), 0.01f);

  // Copied before the landings, as the run's own objective counts down with them.
  const int element = objectives[0].ElementNumber;
  const int start = objectives[0].ElementCount;
  EXPECT_EQ(Run()->IsTargetElement(element), &shown->GetTransform());
  EXPECT_EQ(shown->_icon->sprite, "meadow_berry");  // the kind's picture in the level's theme
  for (int landed = 1; landed <= start; ++landed) {
    // Each icon goes through both steps, the start of its flight and its landing. The counter is
    // compared after the landing: from 5, the third one leaves "x2".
    Run()->StartElementCollecting(element);
    Run()->ElementArrived(element);
    EXPECT_EQ(shown->_counter->GetText(), "x" + std::to_string(start - landed));
  }
  EXPECT_TRUE(shown->_completed->ActiveSelf());
  EXPECT_FLOAT_EQ(shown->_slider->Value(), 1);
  EXPECT_EQ(Audio().Count("Task_Complete"), 1u);
}

// Milestone indexes start at 0, so the third milestone is index 2. The kind is put on the second
// widget, which the level's single objective leaves free.
TEST_F(LevelObjectivesTest, TheBackgroundTellsWhetherTheSnakeCanEatTheKindYet) {
  SnakeLevelSystem* growth = Run()->Player()->Transform()->Owner().GetComponent<SnakeLevelSystem>();
  ASSERT_NE(growth, nullptr);
  SingleObjectiveWidget& w = *panel->_singleObjectives[1];
  ObjectiveModel melon;  // eaten from the third milestone on
  melon.ElementNumber = 3;
  melon.ElementCount = 4;
  ASSERT_LT(growth->CurrentMilestoneIndex(), 2);
  w.SetObjective(melon);
  w.Show();
  // The widget looks at the snake's growth on its frames, so a change shows only after a Step.
  Step();
  EXPECT_EQ(w._background->sprite, w._completedBackground);
  // Searches upward for the first level that reaches index 2, so the test holds no level number
  // from the growth table.
  int level = growth->CurrentLevel();
  while (growth->GetMilestoneIndexForLevel(level) < 2) ++level;
  growth->SetLevel(level);
  Step();
  EXPECT_EQ(w._background->sprite, "objective_bg");
  // Completion changes the background within the call, with no Step, although the snake can eat
  // the kind by now.
  w.UpdateCounter(0);
  EXPECT_EQ(w._background->sprite, w._completedBackground);
}

}  // namespace
}  // namespace game
