/*
 * Feeds synthetic pointer and key input through the fixture and checks which objects receive which
 * events, and in what order. Log components write to one shared journal, so a test can compare
 * whole event sequences, clearing it where earlier entries would mix in. EventTest supplies an
 * event system and a canvas; DragTest adds a scroll view with a button in it, for telling clicks
 * from drags. Two replacement input modules show how gating decides what gets through. Positions
 * count from the parent's lower left corner.
 */
#include "platform/ui/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/AllocationCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::DragLog;
using testing::PointerLog;
using testing::UiTest;

class EventTest : public UiTest {
 protected:
  // Members are initialized in declaration order, so the event system exists before the canvas.
  EventTest() : es(MakeEventSystem()), canvas(MakeCanvas("Canvas")) {}

  PointerLog& Log(SceneObject& o, const std::string& label) { return o.AddComponent<PointerLog>(journal, label); }
  SceneObject& LoggedImage(const std::string& name, SceneObject& parent, float x, float y, float w, float h) {
    SceneObject& o = MakeImage(name, parent, x, y, w, h);
    Log(o, name);
    return o;
  }
  std::vector<std::string> HitNames(Vec2 p) {
    // RaycastAll doesn't update the canvases itself, so objects just created or moved are brought
    // up to date first.
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> results;
    es.RaycastAll(p, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.Object()->Name());
    return names;
  }

  EventSystem& es;
  SceneObject& canvas;
};

TEST_F(EventTest, HitsAreOrderedBySortingThenDrawOrderThenOverlayFirst) {
  SceneObject& a = MakeImage("a", canvas, 100, 100, 200, 200);
  MakeImage("b", canvas, 150, 150, 200, 200);
  MakeImage("child", a, 60, 60, 50, 50);  // at 160..210 on screen, drawn above a but below b
  // a covers 100..300, b 150..350 and child 160..210, so (170, 170) lies in all three and (120,
  // 120) in a alone.
  EXPECT_THAT(HitNames({170, 170}), ElementsAre("b", "child", "a"));
  EXPECT_THAT(HitNames({120, 120}), ElementsAre("a"));

  // An earlier canvas with a higher order sorts above; a nested one overriding its
  // parent's sorting goes by its own order.
  SceneObject& top = MakeCanvas("Top", RenderMode::ScreenSpaceOverlay, 5);
  top.GetTransform().SetSiblingIndex(0);
  MakeImage("onTop", top, 0, 0, 400, 400);
  SceneObject& nested = MakeCanvas("Nested", RenderMode::ScreenSpaceOverlay, 10, &canvas);
  RectOf(nested).SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  MakeImage("nestedImage", nested, 0, 0, 300, 300);
  // Order 10 on Nested has no say while it doesn't override sorting: it draws as part of its
  // parent canvas, after b, and stays below Top's 5.
  EXPECT_THAT(HitNames({170, 170}), ElementsAre("onTop", "nestedImage", "b", "child", "a"));
  nested.GetComponent<Canvas>()->overrideSorting = true;
  EXPECT_THAT(HitNames({170, 170}), ElementsAre("nestedImage", "onTop", "b", "child", "a"));

  // A camera canvas, whatever its order, lies under the overlays.
  Camera& cam = MakeCamera({0, 0, -10});
  SceneObject& camCanvas = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera, 100);
  camCanvas.GetComponent<Canvas>()->worldCamera = &cam;
  camCanvas.GetComponent<Canvas>()->planeDistance = 5;
  MakeImage("behind", camCanvas, 0, 0, 400, 400);
  EXPECT_THAT(HitNames({170, 170}), ElementsAre("nestedImage", "onTop", "b", "child", "a", "behind"));

  // One raycaster alone reports its own canvas' hits (nested ones with raycasters of
  // their own excepted), in the same order.
  std::vector<RaycastResult> own;
  PointerEventData data;
  data.position = {170, 170};
  canvas.GetComponent<GraphicRaycaster>()->Raycast(data, own);
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0].Object()->Name(), "b");
  EXPECT_EQ(own[2].Object()->Name(), "a");
  EXPECT_GT(own[0].depth, own[2].depth);
}

TEST_F(EventTest, RaycastsSkipNonTargetsBlockedGroupsMaskedAndInactiveGraphics) {
  SceneObject& plain = MakeImage("plain", canvas, 0, 0, 100, 100);
  SceneObject& noTarget = MakeImage("noTarget", canvas, 0, 0, 100, 100);
  noTarget.GetComponent<Image>()->raycastTarget = false;
  SceneObject& disabled = MakeImage("disabled", canvas, 0, 0, 100, 100);
  disabled.GetComponent<Image>()->SetEnabled(false);
  SceneObject& hidden = MakeImage("hidden", canvas, 0, 0, 100, 100);
  hidden.SetActive(false);
  SceneObject& group = MakeRect("group", canvas, 0, 0, 100, 100);
  CanvasGroup& cg = group.AddComponent<CanvasGroup>();
  cg.blocksRaycasts = false;
  MakeImage("inGroup", group, 0, 0, 100, 100);
  SceneObject& inner = MakeRect("inner", group, 0, 0, 100, 100);
  inner.AddComponent<CanvasGroup>().ignoreParentGroups = true;
  MakeImage("ignoresParent", inner, 0, 0, 100, 100);
  // Six images overlap here and four drop out: noTarget, disabled, hidden and inGroup.
  // ignoresParent is drawn last and so comes first, cut off from the outer group's blocksRaycasts
  // = false.
  EXPECT_THAT(HitNames({50, 50}), ElementsAre("ignoresParent", "plain"));
  cg.alpha = 0.5f;
  inner.GetComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::Of(*group.Children()[0]).alpha, 0.5f);
  EXPECT_FALSE(CanvasGroup::Of(*group.Children()[0]).blocksRaycasts);
  // 0.5 is the inner group's own alpha; combined with the outer one it would be 0.25.
  EXPECT_FLOAT_EQ(CanvasGroup::Of(*inner.Children()[0]).alpha, 0.5f);  // stops at ignoreParentGroups
  EXPECT_TRUE(CanvasGroup::Of(*inner.Children()[0]).blocksRaycasts);
  cg.blocksRaycasts = true;
  cg.interactable = false;  // still hit: it keeps blocking what lies below
  EXPECT_THAT(HitNames({50, 50}), ElementsAre("ignoresParent", "inGroup", "plain"));
  hidden.SetActive(true);
  EXPECT_THAT(HitNames({50, 50}), ElementsAre("ignoresParent", "inGroup", "hidden", "plain"));
  (void)plain;

  SceneObject& viewport = MakeRect("viewport", canvas, 500, 500, 200, 200);
  RectMask2D& mask = viewport.AddComponent<RectMask2D>();
  // Spans 400..800 on both axes, while the viewport shows 500..700; (450, 450) is in the image but
  // outside the mask.
  MakeImage("clipped", viewport, -100, -100, 400, 400);
  EXPECT_THAT(HitNames({600, 600}), ElementsAre("clipped"));
  EXPECT_THAT(HitNames({450, 450}), IsEmpty());
  mask.padding = {0, 0, 50, 0};  // right edge pulled in to 650
  EXPECT_THAT(HitNames({660, 600}), IsEmpty());
  EXPECT_THAT(HitNames({640, 600}), ElementsAre("clipped"));
}

TEST_F(EventTest, EventsGoToTheFirstHandlerAtOrAboveTheHit) {
  SceneObject& row = MakeImage("row", canvas, 0, 0, 500, 100);
  Button& button = row.AddComponent<Button>();
  int clicks = 0;
  connections.push_back(button.onClick.AddListener([&] { ++clicks; }));
  SceneObject& icon = MakeImage("icon", row, 10, 10, 50, 50);
  // (30, 30) hits icon, which has no handler yet, so the click climbs to row's button.
  Tap({30, 30});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPointerDown());

  Log(icon, "icon");
  Tap({30, 30});
  EXPECT_EQ(clicks, 1);  // the icon handles clicks itself now
  // The closing Exit comes from the release, which ends the hover as well.
  EXPECT_THAT(journal, ElementsAre("icon.Enter", "icon.Down", "icon.Up", "icon.Click1", "icon.Exit"));
}

TEST_F(EventTest, ClickNeedsTheReleaseOverThePressedObjectAndCountsQuickRepeats) {
  LoggedImage("a", canvas, 0, 0, 100, 100);
  LoggedImage("b", canvas, 200, 0, 100, 100);
  Down({50, 50});
  MoveTo({250, 50});
  Up({250, 50});
  // The release still goes to a, the pressed object, yet no click follows because the pointer is
  // over b by then.
  EXPECT_THAT(journal, ElementsAre("a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up", "b.Exit"));

  journal.clear();
  StepSeconds(0.5f);  // a's last press counts towards the next one until then
  Tap({50, 50});
  Tap({50, 50});
  StepSeconds(0.5f);
  Tap({50, 50});
  std::vector<std::string> clicks;
  for (auto& line : journal)
    if (line.find("Click") != std::string::npos) clicks.push_back(line);
  // The second tap follows at once and counts 2; the 0.5 s pause before the third starts the count
  // over.
  EXPECT_THAT(clicks, ElementsAre("a.Click1", "a.Click2", "a.Click1"));
}

TEST_F(EventTest, PointerEnterAndExitWalkUpToTheCommonParent) {
  SceneObject& panel = LoggedImage("panel", canvas, 0, 0, 400, 200);
  LoggedImage("left", panel, 0, 0, 100, 100);
  LoggedImage("right", panel, 200, 0, 100, 100);
  MoveTo({50, 50});
  MoveTo({250, 50});
  MoveTo({350, 150});
  MoveTo({800, 800});
  // Going from left to right leaves panel entered, as it is the parent of both. (350, 150) is on
  // panel alone, so that move yields right.Exit, and (800, 800) is off all three.
  EXPECT_THAT(journal, ElementsAre("left.Enter", "panel.Enter", "left.Exit", "right.Enter", "right.Exit",
                                   "panel.Exit"));
  EXPECT_FALSE(es.IsPointerOverGameObject(0));
}

class DragTest : public EventTest {
 protected:
  DragTest() {
    SceneObject& view = MakeImage("scroll", canvas, 0, 0, 400, 600);
    scroll = &view.AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia the content stops where the drag leaves it, which lets tests expect exact
    // positions.
    scroll->inertia = false;
    view.AddComponent<RectMask2D>();
    SceneObject& c = Make("content", &view);
    content = &c.AddComponent<RectTransform>();
    content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});  // 1200 tall, top at the view's top
    scroll->content = content;
    // The content's lower edge sits at 600 - 1200 = -600, so y 1100 inside it is 500 on screen.
    SceneObject& b = MakeImage("button", c, 100, 1100, 200, 100);  // 500..600 on screen
    button = &b.AddComponent<Button>();
    connections.push_back(button->onClick.AddListener([this] { ++clicks; }));
    b.AddComponent<PointerLog>(journal, "button");
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(DragTest, ADragPastTheThresholdGoesToTheScrollViewAndCancelsTheButtonsClick) {
  EXPECT_FLOAT_EQ(es.DragThresholdPixels(), 10);
  Down({200, 550});
  MoveTo({200, 559});  // under the threshold
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
  EXPECT_TRUE(button->IsPointerDown());
  MoveTo({200, 570});  // drag begins here
  MoveTo({200, 620});
  // Scrolling counts from 570, where the drag began, not from the press at 550: 620 - 570 = 50.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 50);
  EXPECT_FALSE(button->IsPointerDown());
  // 1200 of content in a view of 600 leaves 600 to scroll, and 1 is the top, so 50 scrolled takes
  // off 50 / 600.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1 - 50.0f / 600);
  Up({200, 620});
  EXPECT_EQ(clicks, 0);
  // Starting the drag ended the press, so button.Up comes before the pointer is released and no
  // click is sent.
  EXPECT_THAT(journal, ElementsAre("button.Enter", "button.Down", "button.Up", "button.Exit"));
  EXPECT_FALSE(scroll->IsDragging());

  // Clamped: the content cannot be pulled below the view's top.
  Down({200, 560});
  // The content is still scrolled by 50, so the button covers 550..650 and the press at 560 lands
  // on it.
  MoveTo({200, 540});  // the drag begins, from here
  // 240 down from 540 would put the content at 50 - 240 = -190; the clamp holds it at 0.
  MoveTo({200, 300});
  Up({200, 300});
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);

  Tap({200, 560});
  EXPECT_EQ(clicks, 1);
}

TEST_F(DragTest, WithInertiaTheContentGlidesOnAfterAFlingAndSlowsDown) {
  scroll->inertia = true;
  Down({200, 300});
  // Six moves of 20 px; the first already passes the 10 px threshold.
  for (int y = 320; y <= 420; y += 20) MoveTo({200, static_cast<float>(y)});
  Up({200, 420});
  const float released = content->AnchoredPosition().y;
  const float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 0);
  Step(10);
  EXPECT_GT(content->AnchoredPosition().y, released);
  EXPECT_LT(scroll->Velocity().y, speed);
  StepSeconds(10);
  // Exactly 0: the velocity has to come to rest, not just get small.
  EXPECT_EQ(scroll->Velocity().y, 0);
  EXPECT_LE(content->AnchoredPosition().y, 600);  // clamped at the bottom end
}

TEST_F(DragTest, DragEventsReachADragHandlerInOrderAndDropsLandUnderThePointer) {
  SceneObject& handle = MakeImage("handle", canvas, 600, 0, 100, 100);
  handle.AddComponent<DragLog>(journal, "handle");
  SceneObject& slot = MakeImage("slot", canvas, 800, 0, 100, 100);
  slot.AddComponent<DragLog>(journal, "slot");
  Down({650, 50});
  MoveTo({700, 50});
  MoveTo({850, 50});
  Up({850, 50});
  // The 50 px move to 700 yields BeginDrag and the first Drag, the move to 850 the second. On
  // release the slot gets its Drop before the handle's EndDrag.
  EXPECT_THAT(journal, ElementsAre("handle.InitDrag", "handle.BeginDrag", "handle.Drag", "handle.Drag", "slot.Drop",
                                   "handle.EndDrag"));

  Screen::Set(1080, 1920, 320);
  EXPECT_FLOAT_EQ(es.DragThresholdPixels(), 20);
}

// Lets only the object named `target` be pressed, clicked or dragged.
class TargetOnlyModule : public PointerInputModule {
 public:
  std::string target;
  std::vector<std::string> resolved;

 protected:
  GateResult GatePointer(SceneObject& receiver, Gate, const PointerEventData&) override {
    // The gate kind is ignored, so presses, releases and drags get the same answer, by name.
    const bool ok = receiver.Name() == target;
    return {ok, ok};
  }
  void OnClickResolved(SceneObject& receiver, bool delivered, bool isTarget, const PointerEventData&) override {
    resolved.push_back(receiver.Name() + (delivered ? " clicked" : " refused") + (isTarget ? " target" : ""));
  }
};

TEST_F(DragTest, AReplacementInputModuleGatesPressesClicksAndDrags) {
  // The first enabled module on the object is current, so the default one has to step aside for
  // the new one.
  es.Owner().GetComponent<PointerInputModule>()->SetEnabled(false);
  auto& module = es.Owner().AddComponent<TargetOnlyModule>();
  module.target = "other";
  ASSERT_EQ(es.CurrentInputModule(), &module);
  SceneObject& other = MakeImage("other", canvas, 600, 0, 100, 100);
  int otherClicks = 0;
  connections.push_back(other.AddComponent<Button>().onClick.AddListener([&] { ++otherClicks; }));

  // Refused at the gate, but still reported through OnClickResolved; this is the "button refused"
  // checked below.
  Tap({200, 550});
  MoveTo({200, 550});
  Down({200, 550});
  MoveTo({200, 650});
  Up({200, 650});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPointerDown());
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);  // the scroll view never became the drag target
  Tap({650, 50});
  EXPECT_EQ(otherClicks, 1);
  EXPECT_THAT(module.resolved, ElementsAre("button refused", "other clicked target"));
}

// Lets every release through but refuses the click that would follow.
class ReleaseOnlyModule : public PointerInputModule {
 public:
  std::vector<std::string> resolved;
  bool sawReleaseOnly = false;

 protected:
  GateResult GatePointer(SceneObject&, Gate gate, const PointerEventData&) override {
    // Default-built, the result lets the pointer through; clearing mayClick on release holds back
    // the click alone.
    GateResult r;
    if (gate == Gate::Release) r.mayClick = false;
    return r;
  }
  void OnClickResolved(SceneObject& receiver, bool delivered, bool, const PointerEventData& data) override {
    resolved.push_back(receiver.Name() + (delivered ? " clicked" : " refused"));
    // Copied here because the flag is back to false once the release is over.
    sawReleaseOnly = data.releaseOnly;
  }
};

TEST_F(DragTest, AReleaseLetThroughWithoutItsClickEndsThePressAndClicksNothing) {
  es.Owner().GetComponent<PointerInputModule>()->SetEnabled(false);
  auto& module = es.Owner().AddComponent<ReleaseOnlyModule>();
  Tap({200, 550});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPointerDown());
  // The release itself is still delivered, which is what ends the button's pressed state.
  EXPECT_THAT(journal, ::testing::Contains("button.Up"));
  EXPECT_THAT(module.resolved, ElementsAre("button refused"));
  EXPECT_TRUE(module.sawReleaseOnly);
  EXPECT_FALSE(module.GetPointerData(0)->releaseOnly) << "only during the release";
}

TEST_F(EventTest, BackKeyRaisesOnBackInThatFrame) {
  int backs = 0;
  connections.push_back(es.onBack.AddListener([&] { ++backs; }));
  Input().InjectKey(Key::Escape, true);
  Step();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(es.BackPressedThisFrame());
  // Escape is still held; BackPressedThisFrame() compares frame numbers, so the next frame turns
  // it false.
  Step();
  EXPECT_EQ(backs, 1);  // held, not pressed again
  EXPECT_FALSE(es.BackPressedThisFrame());
  EXPECT_EQ(EventSystem::Current(), &es);
}

TEST_F(EventTest, PressEventCameraIsTheCanvasCameraAndNoneForOverlays) {
  PointerLog& overlayLog = Log(MakeImage("overlay", canvas, 0, 0, 100, 100), "overlay");
  Camera& cam = MakeCamera({0, 0, -10});
  SceneObject& camCanvas = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera);
  camCanvas.GetComponent<Canvas>()->worldCamera = &cam;
  PointerLog& camLog = Log(MakeImage("seen", camCanvas, 500, 500, 100, 100), "seen");
  // Set to a camera beforehand, so the null found later must have been written by the event.
  overlayLog.pressCamera = &cam;
  Tap({50, 50});
  Tap({550, 550});
  EXPECT_EQ(overlayLog.pressCamera, nullptr);
  EXPECT_EQ(camLog.pressCamera, &cam);

  // A world-space canvas in front of the camera, hit through it.
  SceneObject& world = MakeCanvas("World", RenderMode::WorldSpace);
  RectOf(world).SetSizeDelta({2, 2});
  PointerLog& worldLog = Log(world, "world");
  world.AddComponent<Image>();
  journal.clear();
  // Halfway across a 1080 by 1920 screen, and clear of the two earlier images, which end at y 100
  // and y 600.
  Tap({540, 960});
  EXPECT_EQ(worldLog.pressCamera, &cam);
  EXPECT_THAT(journal, ::testing::Contains("world.Click1"));
}

TEST_F(DragTest, FramesWithoutPointerActivityAllocateNothing) {
  engine.DestroyNow(*button->Owner().GetComponent<PointerLog>());  // its journal would allocate
  // One tap, a back press and a few frames let buffers grow before counting starts; Escape stays
  // held, so the counted frames raise no onBack.
  Tap({200, 550});
  Input().InjectKey(Key::Escape, true);
  Step(5);
  {
    platform::testing::AllocationCounter counter;
    Step(60);
    EXPECT_EQ(counter.Count(), 0u);
  }
  // Hovering back and forth over the same objects settles too.
  for (int i = 0; i < 4; ++i) MoveTo(i % 2 ? Vec2(200, 550) : Vec2(650, 50));
  {
    platform::testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) MoveTo(i % 2 ? Vec2(200, 550) : Vec2(650, 50));
    // The four moves before the counter warm up the enter and exit path, so these twenty must
    // reuse what is there.
    EXPECT_EQ(counter.Count(), 0u);
  }
}

}  // namespace
}  // namespace platform::ui
