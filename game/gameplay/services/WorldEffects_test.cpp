// The level's pooled effects driven through the frame loop: screen indicators, flee
// icons, world-space popups and ground splashes, on the real templates.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameComponents.h"
#include "game/gameplay/services/FleeIconService.h"
#include "game/gameplay/services/ScreenIndicatorService.h"
#include "game/gameplay/services/SplashSpritesService.h"
#include "game/gameplay/services/WorldSpaceUiPopupService.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// A camera at (0, 0, -10) looking along +Z: the world origin is the screen's centre
// (540, 960), and the container fills the overlay canvas with its pivot there, so a
// container point is the screen point less the centre.
class WorldEffectsTest : public platform::ui::testing::UiTest {
 protected:
  // Derived fixtures call this first, then load templates and add game components, so the asset
  // root and both component registrations have to be in place by the time it returns.
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    camera = &MakeCamera({0, 0, -10});
    canvas = &MakeCanvas("HUD");
    container = &RectOf(MakeFill("Effects", *canvas));
    Step();
  }
  // Keeps the path beside the loaded template because the services quote it: the popup service's
  // error for a template without its item component prints this path.
  static platform::AssetRef<platform::Template> TemplateAt(const std::string& path) {
    return {path, platform::Resources::LoadTemplate(path)};
  }
  platform::SceneObject& Target(const std::string& name, const Vec3& at) {
    platform::SceneObject& o = Make(name);
    o.GetTransform().SetPosition(at);
    return o;
  }

  platform::Camera* camera = nullptr;
  platform::SceneObject* canvas = nullptr;
  platform::ui::RectTransform* container = nullptr;
};

// [SECTION] Indicators

class IndicatorTest : public WorldEffectsTest {
 protected:
  void SetUp() override {
    WorldEffectsTest::SetUp();
    platform::SceneObject& o = Make("Indicators");
    // The object stays off while the component is added and its fields are filled. Creation runs
    // when it is switched on, and that is when the service reads its container and template; set
    // later, they would be missed.
    o.SetActive(false);
    service = &o.AddComponent<ScreenIndicatorService>();
    service->_container.Reset(container);
    service->_arrowSprite = "indicator_arrow";
    service->_indicatorTemplate = TemplateAt("UI/Effects/ScreenIndicator");
    o.SetActive(true);
  }
  ScreenIndicatorService* service = nullptr;
};

// Expected positions are in container space, the screen point less (540, 960). Edge cases show a
// margin of 30: straight left clamps to screen x 30, which is 30 - 540 = -510, and straight up
// clamps to y 1890, which is 930. The arrow's zero points up and positive angles turn it
// anticlockwise, so left is 90, and an on-screen target below its indicator gives 180.
TEST_F(IndicatorTest, OnScreenTargetsHoverAboveAndOffScreenOnesStickToTheEdgePointingOut) {
  struct Case {
    const char* what;
    Vec3 world;
    Vec2 position;
    float arrow;
  };
  const Case cases[] = {
      {"on screen, at the centre", {0, 0, 0}, {0, 20}, 180},
      {"straight left", {-100, 0, 0}, {30 - 540, 0}, 90},
      {"straight right", {100, 0, 0}, {1080 - 30 - 540, 0}, -90},
      {"straight up", {0, 100, 0}, {0, 1920 - 30 - 960}, 0},
      // Behind the camera counts as off screen: at the clamped point, no lift.
      {"behind the camera", {0, 0, -20}, {0, 0}, -90},
  };
  for (const Case& c : cases) {
    service->Activate({IndicatorData{c.world, "icon_flee", true}});
    // Thirty frames let the show animation finish, which the scale check of 1 below depends on.
    Step(30);
    ScreenIndicator* indicator = service->IndicatorAt(0);
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->IsShown()) << c.what;
    EXPECT_NEAR(indicator->Position().x, c.position.x, 0.01) << c.what;
    EXPECT_NEAR(indicator->Position().y, c.position.y, 0.01) << c.what;
    // Compares angles modulo a full turn: a rotation reported as 270 matches an expected -90,
    // since their difference of 360 leaves a remainder of 0.
    EXPECT_NEAR(std::remainder(indicator->ArrowRotation() - c.arrow, 360.0f), 0, 0.01) << c.what;
    EXPECT_NEAR(indicator->GetTransform().LocalScale().x, 1, 1e-4) << c.what;
  }
  // Five activations with one entry apiece reuse the same indicator instead of adding to the list.
  EXPECT_EQ(service->IndicatorCount(), 1u);
}

TEST_F(IndicatorTest, EdgeIndicatorsStayInsideTheSafeArea) {
  platform::Screen::SetSafeArea({0, 100, 1080, 1700});  // a notch above, a bar below
  // The safe area spans y 100 to 1800, so the margin of 30 is measured from there and not from the
  // screen's edges: the lower indicator lands at 130 - 960 = -830, the upper at 1770 - 960 = 810.
  service->Activate({IndicatorData{{0, -100, 0}, "", true}, IndicatorData{{0, 100, 0}, "", true}});
  Step();
  EXPECT_NEAR(service->IndicatorAt(0)->Position().y, 100 + 30 - 960, 0.01);
  EXPECT_NEAR(service->IndicatorAt(1)->Position().y, 1800 - 30 - 960, 0.01);
}

TEST_F(IndicatorTest, FewerEntriesSwitchTheSurplusOffAtOnceAndCollectionsNearAnEntryClearIt) {
  service->Activate({IndicatorData{{1, 0, 0}, "a", true}, IndicatorData{{2, 0, 0}, "b", true},
                     IndicatorData{{3, 0, 0}, "c", true}});
  Step(30);
  ASSERT_EQ(service->IndicatorCount(), 3u);
  service->Activate({IndicatorData{{1, 0, 0}, "a", true}, IndicatorData{{2, 0, 0}, "b", true}});
  // Checked without a frame in between: a surplus indicator goes off inside Activate, unlike a
  // collected one, which first plays its hiding animation.
  EXPECT_FALSE(service->IndicatorAt(2)->Owner().ActiveSelf());
  EXPECT_EQ(service->IndicatorCount(), 3u);  // kept for later

  service->OnCollected({1.05f, 0, 0});  // 0.05 away: cleared
  service->OnCollected({2.2f, 0, 0});   // 0.2 away: kept
  // Only the entry's flag has changed here; the indicator reacts on the next frame. The two
  // distances place the clearing radius between 0.05 and 0.2 without fixing its exact value.
  EXPECT_FALSE(service->Entries()[0].active);
  EXPECT_TRUE(service->Entries()[1].active);
  Step();
  EXPECT_FALSE(service->IndicatorAt(0)->IsShown());  // hiding with its animation
  Step(30);
  // IsShown turns false when hiding starts, while the object stays on until the animation ends,
  // hence the second, longer step before this check.
  EXPECT_FALSE(service->IndicatorAt(0)->Owner().ActiveSelf());
  EXPECT_TRUE(service->IndicatorAt(1)->IsShown());

  service->Deactivate();
  Step(30);
  EXPECT_FALSE(service->IndicatorAt(1)->Owner().ActiveSelf());
  EXPECT_EQ(service->Entries().size(), 2u);  // until the next Activate
}

// [SECTION] Flee icons

class FleeIconTest : public WorldEffectsTest {
 protected:
  void SetUp() override {
    WorldEffectsTest::SetUp();
    platform::SceneObject& o = Make("FleeIcons");
    o.SetActive(false);
    service = &o.AddComponent<FleeIconService>();
    service->_container.Reset(container);
    service->_iconTemplate = TemplateAt("UI/Effects/FleeIcon");
    service->_defaultIconSprite = "icon_flee";
    // The two ids differ only in case, so they collide and the second is dropped. Its sprite,
    // "other", would show up in the sprite checks if the later entry won.
    service->_namedIcons = {{"snake_no", "icon_snake_no"}, {"SNAKE_NO", "other"}};
    // The capture has to exist before the object is switched on, because the duplicate is reported
    // during creation.
    platform::testing::LogCapture log;
    o.SetActive(true);
    EXPECT_TRUE(log.Contains("Duplicate flee icon id 'SNAKE_NO' detected. Only the first entry will be used."));
  }
  // The target must have an icon at the time of the call; the result of IconOf is used without a
  // null check.
  std::string SpriteOf(const platform::Transform& target) {
    return service->IconOf(&target)->GetComponentInChildren<platform::ui::Image>(true)->sprite;
  }
  FleeIconService* service = nullptr;
};

TEST_F(FleeIconTest, AnIconFollowsItsTargetAndASecondShowOnlyChangesItsSprite) {
  EXPECT_EQ(service->PooledIcons(), 4u);
  platform::SceneObject& animal = Target("Animal", {1, 0, 0});
  service->ShowIcon(&animal.GetTransform());
  service->ShowIcon(&animal.GetTransform(), "Snake_No");  // ids match without regard to case
  EXPECT_EQ(service->ActiveIcons(), 1u);
  // Four icons were made at creation and one is in use. A second ShowIcon for the same target that
  // took another icon would leave 2 here.
  EXPECT_EQ(service->PooledIcons(), 3u);
  EXPECT_EQ(SpriteOf(animal.GetTransform()), "icon_snake_no");

  platform::testing::LogCapture log;
  service->ShowIcon(&animal.GetTransform(), "nobody");
  EXPECT_EQ(SpriteOf(animal.GetTransform()), "icon_flee");
  EXPECT_TRUE(log.Contains("Flee icon id 'nobody' is not registered. Falling back to default sprite."));

  // Two units up from the target, as seen by the camera.
  animal.GetTransform().SetPosition({-2, 0, 0});
  Step(30);
  FleeIcon* icon = service->IconOf(&animal.GetTransform());
  // The target stands at (-2, 0, 0), so the point two units above it is (-2, 2, 0). Subtracting
  // half of the 1080 by 1920 screen turns its screen point into the container's space.
  const Vec3 screen = camera->WorldToScreenPoint(Vec3(-2, 2, 0));
  const Vec2 at = RectOf(icon->Owner()).AnchoredPosition();
  EXPECT_NEAR(at.x, screen.x - 540, 0.01);
  EXPECT_NEAR(at.y, screen.y - 960, 0.01);
  EXPECT_NEAR(icon->Owner().GetComponent<platform::ui::CanvasGroup>()->alpha, 1, 1e-4);
}

TEST_F(FleeIconTest, HiddenIconsAndIconsOfDestroyedTargetsGoBackToThePool) {
  platform::SceneObject& a = Target("A", {1, 0, 0});
  platform::SceneObject& b = Target("B", {2, 0, 0});
  service->ShowIcon(&a.GetTransform());
  service->ShowIcon(&b.GetTransform());
  Step(5);
  service->HideIcon(&a.GetTransform());
  // Nobody calls HideIcon for b; the service has to notice by itself that the target is gone.
  engine.Destroy(b);
  Step(2);
  EXPECT_EQ(service->ActiveIcons(), 0u);
  // Two of the four icons were taken. Both have already left the active count but rejoin the pool
  // only once their hiding animation is over, so for a while they are in neither number.
  EXPECT_EQ(service->PooledIcons(), 2u);  // still hiding
  Step(30);
  EXPECT_EQ(service->PooledIcons(), 4u);

  // Warm, a show and hide cycle makes no icon and allocates nothing per frame.
  platform::SceneObject& c = Target("C", {0, 0, 0});
  service->ShowIcon(&c.GetTransform(), "snake_no");
  Step(2);
  // Created after ShowIcon and two frames, so the count covers just the thirty frames that follow,
  // not the cost of starting the icon.
  platform::testing::AllocationCounter counter;
  Step(30);
  EXPECT_EQ(counter.Count(), 0u);
}

// [SECTION] Popups

class PopupTest : public WorldEffectsTest {
 protected:
  void SetUp() override {
    WorldEffectsTest::SetUp();
    platform::SceneObject& o = Make("Popups");
    o.SetActive(false);
    service = &o.AddComponent<WorldSpaceUiPopupService>();
    service->_container.Reset(container);
    service->_popupTemplate = TemplateAt("UI/Effects/WorldPopup");
    o.SetActive(true);
  }
  // Idle popups are children of the container too, so being there is not enough and IsPlaying
  // decides. With several playing, the first in child order is returned.
  WorldSpaceUiPopupItem* Playing() {
    for (auto& child : container->Owner().Children())
      if (auto* p = child->GetComponent<WorldSpaceUiPopupItem>(); p && p->IsPlaying()) return p;
    return nullptr;
  }
  WorldSpaceUiPopupService* service = nullptr;
};

TEST_F(PopupTest, APopupRisesScalesInFadesOutAndReturnsToThePool) {
  EXPECT_EQ(service->PooledPopups(), 4u);
  service->ShowPopup({0, 0, 0}, "", "+3");
  WorldSpaceUiPopupItem* popup = Playing();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(service->PooledPopups(), 3u);
  EXPECT_EQ(popup->GetComponentInChildren<platform::ui::Text>(true)->GetText(), "+3");
  EXPECT_FALSE(popup->GetComponentInChildren<platform::ui::Image>(true)->Enabled());
  // Play has already placed the popup at its start with no rise, so later differences from y0 are
  // the rise alone.
  const float y0 = popup->GetTransform().LocalPosition().y;

  // 0.36 s is 30 % of the way: full size; the rise is proportional to the time.
  Step(18, 0.02f);
  EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1, 1e-3);
  // 18 frames of 0.02 s make 0.36 s, and 0.36 / 1.2 = 0.3 of the 120 units gives a rise of 36.
  EXPECT_NEAR(popup->GetTransform().LocalPosition().y - y0, 120 * 0.36f / 1.2f, 0.01);
  Step(5, 0.02f);
  EXPECT_LT(popup->Owner().GetComponent<platform::ui::CanvasGroup>()->alpha, 1.0f);
  // Brings the total to 83 frames, 1.66 s, well past the duration of 1.2 s, so the popup must have
  // switched itself off and returned.
  Step(60, 0.02f);
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  EXPECT_EQ(service->PooledPopups(), 4u);

  // The reverse of the first popup, icon without text. It also shows that a recycled popup keeps
  // neither the old \"+3\" nor the disabled image.
  service->ShowPopup({0, 0, 0}, "coin", "");
  popup = Playing();
  EXPECT_EQ(popup->GetComponentInChildren<platform::ui::Text>(true)->GetText(), "");
  EXPECT_TRUE(popup->GetComponentInChildren<platform::ui::Image>(true)->Enabled());
}

TEST_F(PopupTest, WithoutATemplateNothingShowsAndAWarningSaysWhy) {
  // Cleared after creation, so four idle popups are still in the pool. ShowPopup checks the
  // template before it looks there, and none of them is used.
  service->_popupTemplate = {};
  platform::testing::LogCapture log;
  service->ShowPopup({0, 0, 0}, "", "+1");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "needs a popup template"));
  EXPECT_EQ(Playing(), nullptr);
}

// [SECTION] Splashes

class SplashTest : public WorldEffectsTest {
 protected:
  void SetUp() override {
    WorldEffectsTest::SetUp();
    platform::SceneObject& o = Make("Splashes");
    o.SetActive(false);
    service = &o.AddComponent<SplashSpritesService>();
    service->_splashTemplate = TemplateAt("Effects/Splash");
    service->_availableSprites = {"splash_5", "splash_6", "splash_7"};
    service->_fixedYPosition = 0.05f;
    service->_minScaleMultiplier = 1.2f;  // the wrong way round: swapped when created
    service->_maxScaleMultiplier = 0.8f;
    splashes = &o;
    o.SetActive(true);
  }
  // Gathers the running splashes from the children of the service's own object, where idle ones
  // sit as well. The pointers serve as a snapshot: a splash that finishes later stays in a list
  // taken earlier.
  std::vector<SplashSpriteElement*> Playing() {
    std::vector<SplashSpriteElement*> out;
    for (auto& child : splashes->Children())
      if (auto* s = child->GetComponent<SplashSpriteElement>(); s && s->IsPlaying()) out.push_back(s);
    return out;
  }
  SplashSpritesService* service = nullptr;
  platform::SceneObject* splashes = nullptr;
};

TEST_F(SplashTest, SplashesDifferInSpriteSizeAndTurnGrowInFadeOutAndReturnToThePool) {
  EXPECT_FLOAT_EQ(service->_minScaleMultiplier, 0.8f);
  EXPECT_FLOAT_EQ(service->_maxScaleMultiplier, 1.2f);
  EXPECT_EQ(service->PooledSplashes(), 8u);
  const platform::Color red(1, 0, 0, 0.8f);
  for (int i = 0; i < 4; ++i) service->ShowSplash({2, 1, 3}, red, 2);
  const std::vector<SplashSpriteElement*> playing = Playing();
  ASSERT_EQ(playing.size(), 4u);
  int differentTurns = 0;
  for (SplashSpriteElement* s : playing) {
    // A requested scale of 2 times a multiplier from 0.8 to 1.2 gives 1.6 to 2.4. In the position
    // check below, the requested height of 1 is replaced by the fixed 0.05.
    EXPECT_GE(s->TargetScale(), 1.6f);
    EXPECT_LE(s->TargetScale(), 2.4f);
    EXPECT_EQ(s->GetTransform().Position(), Vec3(2, 0.05f, 3));
    // Turns are compared with the first splash, which never counts itself. At least two of the
    // other three must differ from it, which leaves room for one chance match.
    if (std::abs(platform::math::EulerAngles(s->GetTransform().Rotation()).y -
                 platform::math::EulerAngles(playing[0]->GetTransform().Rotation()).y) > 0.01f)
      ++differentTurns;
  }
  EXPECT_GE(differentTurns, 2);

  // Grown in after 0.15 s, at the colour's alpha; gone after about 0.65 s.
  SplashSpriteElement* first = playing[0];
  // 9 frames of 0.02 s are 0.18 s, just past the growth and before the fade has lowered the alpha.
  // The 30 frames after the checks bring the total to 0.78 s, beyond the splash's end.
  Step(9, 0.02f);
  EXPECT_NEAR(first->GetTransform().LocalScale().x, first->TargetScale(), 1e-4);
  EXPECT_NEAR(first->GetComponentInChildren<platform::SpriteRenderer>(true)->color.a, 0.8f, 1e-4);
  Step(30, 0.02f);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(service->PooledSplashes(), 8u);

  // A negative scale ends up as 0 rather than as a mirrored sprite. After 0.4 s the splash is past
  // its growth but still playing, so a zero here is its full size and not its first frame.
  service->ShowSplash({0, 0, 0}, red, -1);
  Step(20, 0.02f);
  EXPECT_EQ(Playing().at(0)->GetTransform().LocalScale().x, 0);
}

TEST_F(SplashTest, ALevelFullOfSplashesKeepsItsPoolAndAllocatesNothingOnceWarm) {
  const platform::Color green(0, 1, 0, 1);
  // Warm-up: more at once than the pool holds, so it grows once.
  for (int i = 0; i < 12; ++i) service->ShowSplash({float(i), 0, 0}, green);
  Step(60, 0.02f);
  const size_t warm = service->PooledSplashes();
  // The pool starts with 8; twelve splashes at once use those and add 4, and all twelve come back
  // when they end.
  EXPECT_EQ(warm, 12u);
  platform::testing::AllocationCounter counter;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 6; ++i) service->ShowSplash({float(i), 0, float(round)}, green);
    // 40 frames are 0.8 s, longer than a splash lives, so each round's six are back before the
    // next begins and twelve icons' worth of pool is never exceeded. The counter also covers the
    // ShowSplash calls, not only the frames.
    Step(40, 0.02f);
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(service->PooledSplashes(), warm);
}

}  // namespace
}  // namespace game
