/*
 * Drives the service with simulated taps on a small scene. The fixture sets out boxes on two
 * layers, a UI panel and an event system, then initializes the service. The tests turn an object's
 * position into a screen point, tap there and compare the names the listener recorded. Beyond
 * selection they cover the subscription, the filter's copy in the UI input module, and objects
 * moved just before the tap.
 */
#include "modules/guidance/camera/SelectService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/guidance/camera/CameraService.h"
#include "modules/guidance/camera/CameraTestKit.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/physics/PhysicsSettings.h"

namespace modules::guidance {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using ::testing::ElementsAre;

// Records the names in the order they are reported, so a double report shows up as a repeated
// name.
class Selections : public ISelectServiceEventsListener {
 public:
  void OnSceneObjectSelected(SceneObject& o) override { names.push_back(o.Name()); }
  std::vector<std::string> names;
};

class SelectServiceTest : public testing::CameraTest {
 protected:
  SelectServiceTest()
      : listener(std::make_shared<Selections>()),
        cameraService(std::make_shared<CameraService>(&drag, &Zoom())),
        select(listener, cameraService) {
    // A unit box centred at y = 0.5 stands on y = 0. Crate and Ghost differ in being solid or a
    // trigger, and both must be selectable.
    Box("Crate", Vec3(0, 0.5f, 4), platform::Layers::GAMEPLAY, false);
    Box("Ghost", Vec3(3, 0.5f, 4), platform::Layers::GAMEPLAY, true);
    // Centred at height 3 and 6 high, the wall reaches from y = 0 to 6 and hides the barrel from
    // the camera.
    Box("Wall", Vec3(-3, 3, 0), platform::Layers::DEFAULT, false, Vec3(2, 6, 1));
    Box("Barrel", Vec3(-3, 0.5f, 2), platform::Layers::GAMEPLAY, false);  // behind the wall
    Box("Crate2", Vec3(0, 0.5f, 12), platform::Layers::GAMEPLAY, false);   // under the HUD panel
    SceneObject& canvas = MakeCanvas("Hud");
    // Covers the screen band from y = 1500 to 1500 + 420 = 1920, the band in which Crate2 must
    // appear.
    panel = &MakeImage("Panel", canvas, 0, 1500, 1080, 420);
    // Made before Initialize, which already looks for the current event system's input module.
    MakeEventSystem();
    select.Initialize();
  }

  void Box(const char* name, Vec3 at, int layer, bool trigger, Vec3 size = Vec3(1)) {
    SceneObject& o = Make(name);
    o.GetTransform().SetPosition(at);
    o.SetLayer(layer);
    platform::BoxColliderSettings settings;
    settings.isTrigger = trigger;
    settings.size = size;
    o.AddComponent<platform::BoxCollider>(settings);
  }
  // Projects the object's position through the camera on drag, the object the camera service was
  // built with. The depth in z is dropped.
  Vec2 ScreenOf(const char* name) {
    const Vec3 s = drag.GetComponent<platform::Camera>()->WorldToScreenPoint(engine.Find(name)->GetTransform().Position());
    return Vec2(s.x, s.y);
  }
  std::vector<std::string> TapOn(Vec2 at) {
    // Cleared first, so the result holds the selections of this tap alone.
    listener->names.clear();
    Tap(at);
    return listener->names;
  }

  // The listener and the camera service must stay declared ahead of select: members are
  // initialized in declaration order, and select takes both.
  std::shared_ptr<Selections> listener;
  std::shared_ptr<CameraService> cameraService;
  SelectService select;
  SceneObject* panel = nullptr;
};

TEST_F(SelectServiceTest, TapsSelectGameplayObjectsUnderThemNeverThroughUi) {
  // Checks the scene itself: a ray without a layer mask meets the wall first. Otherwise the Barrel
  // case would pass even if the mask had no effect.
  platform::RaycastHit nearest;
  ASSERT_TRUE(platform::PhysicsWorld::Of(engine).Raycast(
      drag.GetComponent<platform::Camera>()->ScreenPointToRay(ScreenOf("Barrel")), nearest));
  ASSERT_EQ(nearest.collider->Owner().Name(), "Wall");
  // Crate2 must really lie under the panel, or its empty result below would prove nothing.
  ASSERT_LT(ScreenOf("Crate2").y, 1920);
  ASSERT_GT(ScreenOf("Crate2").y, 1500);
  struct Case {
    const char* filter;
    const char* target;
    std::vector<std::string> selected;
  };
  const std::vector<Case> cases = {
      {"", "Crate", {"Crate"}},
      {"", "Ghost", {"Ghost"}},      // a trigger on the layer
      {"", "Barrel", {"Barrel"}},    // the nearer wall is on another layer
      {"", "Crate2", {}},            // the HUD panel is in front
      {"Crate", "Crate", {"Crate"}},
      {"Crate", "Ghost", {}},
      {"crate", "Crate", {}},        // letter case counts
  };
  for (const Case& c : cases) {
    // The filter lasts from one case to the next, so each case sets or clears it.
    if (*c.filter) select.Lock(c.filter);
    else select.Unlock();
    EXPECT_EQ(TapOn(ScreenOf(c.target)), c.selected) << "filter '" << c.filter << "', tap on " << c.target;
  }
  select.Unlock();
  EXPECT_TRUE(TapOn(Vec2(540, 100)).empty());  // bare ground
  panel->SetActive(false);
  // The same tap now gets through, which shows that the panel and not the distance had stopped it.
  EXPECT_THAT(TapOn(ScreenOf("Crate2")), ElementsAre("Crate2"));
}

TEST_F(SelectServiceTest, OneSubscriptionHoweverOftenInitializedAndTheFilterOutlivesDispose) {
  // The fixture has initialized the service once already. A second live subscription would report
  // Crate twice for the one tap.
  select.Initialize();
  EXPECT_TRUE(select.IsSubscribedToEvents());
  EXPECT_THAT(TapOn(ScreenOf("Crate")), ElementsAre("Crate"));

  select.Lock("Ghost");
  EXPECT_TRUE(select.IsFilterEnabled());
  select.Dispose();
  EXPECT_FALSE(select.IsSubscribedToEvents());
  // The tap is on the very object the filter admits, so the empty result can only come from the
  // ended subscription.
  EXPECT_TRUE(TapOn(ScreenOf("Ghost")).empty());
  EXPECT_EQ(select.ObjectNameFilter(), "Ghost");
  select.Initialize();  // clears it
  EXPECT_EQ(select.ObjectNameFilter(), "");
  EXPECT_THAT(TapOn(ScreenOf("Crate")), ElementsAre("Crate"));
}

TEST_F(SelectServiceTest, TheFilterIsMirroredIntoTheUiInputModule) {
  // The HUD's event system filters its input.
  engine.DestroyNow(*engine.Find("EventSystem"));
  SceneObject& o = Make("FilteredEventSystem");
  o.AddComponent<platform::ui::EventSystem>();
  framework::FilteredInputModule& module = o.AddComponent<framework::FilteredInputModule>();
  // A name set by someone else, to show that Initialize resets the module and not just the
  // service's own filter.
  module.clickableObject = "Leftover";
  select.Initialize();
  EXPECT_FALSE(module.clickableObject.has_value());
  select.Lock("Crate");
  EXPECT_EQ(module.clickableObject, "Crate");
  platform::ui::testing::PointerLog& log = panel->AddComponent<platform::ui::testing::PointerLog>(journal, "Panel");
  (void)log;
  // The point lies within the panel's band of 1500 to 1920.
  Tap(Vec2(540, 1700));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Panel.Down")));  // not the clickable object
  select.Unlock();
  EXPECT_FALSE(module.clickableObject.has_value());
  Tap(Vec2(540, 1700));
  // The same tap arrives after Unlock, so it was the filter that kept the first one from the
  // panel.
  EXPECT_THAT(journal, ::testing::Contains("Panel.Down"));
  EXPECT_THAT(journal, ::testing::Contains(::testing::StartsWith("Panel.Click")));
}

TEST_F(SelectServiceTest, ADragOrAMovedObjectIsNoMistake) {
  Drag(ScreenOf("Crate"), ScreenOf("Crate") + Vec2(0, 200), 0.3f);
  EXPECT_TRUE(listener->names.empty());  // a swipe, not a tap
  engine.Find("Ghost")->GetTransform().SetPosition(Vec3(-1, 0.5f, 7));  // moved since the last step
  // ScreenOf reads the moved transform, and the ray finds the collider there only because Pick
  // syncs the transforms before casting.
  EXPECT_THAT(TapOn(ScreenOf("Ghost")), ElementsAre("Ghost"));
}

}  // namespace
}  // namespace modules::guidance
