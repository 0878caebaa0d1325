// The joystick driven by pointer events through the UI's event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/gameplay/hud/JoystickAnimations.h"
#include "game/gameplay/hud/JoystickPositionBehaviour.h"
#include "platform/input/InputSystem.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::Vec2;

class JoystickTest : public platform::ui::testing::UiTest {
 protected:
  void SetUp() override {
    MakeEventSystem();
    platform::SceneObject& canvas = MakeCanvas("JoystickCanvas");
    // The touch area fills the screen; the joystick (radius 100) rests at (540, 300).
    platform::SceneObject& area = MakeImage("TouchArea", canvas, 0, 0, 1080, 1920);
    area.SetActive(false);
    platform::SceneObject& joystickObject = Make("Joystick", &area);
    // Pivot at the centre: the joystick's position is its centre.
    joystickObject.AddComponent<platform::ui::RectTransform>().SetLayout(Vec2(0), Vec2(0), Vec2(0.5f), {540, 300},
                                                                          {200, 200});
    group = &joystickObject.AddComponent<platform::ui::CanvasGroup>();
    platform::SceneObject& stick = MakeRect("Stick", joystickObject, 60, 60, 80, 80);
    handle = &stick.AddComponent<JoystickHandle>();
    joystick = &area.AddComponent<JoystickPositionBehaviour>();
    joystick->_joystick = &joystickObject;
    joystick->_handle = handle;
    joystick->_joystickCanvasGroup = group;
    Configure(area, joystickObject);
    area.SetActive(true);
    Step();
    rest = RectOf(joystickObject).AnchoredPosition();
    joystickRect = &RectOf(joystickObject);
  }
  // Settings before the joystick's first start.
  virtual void Configure(platform::SceneObject&, platform::SceneObject&) {}
  // The joystick's centre on the screen.
  Vec2 Centre() {
    return platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, joystickRect->GetTransform().Position());
  }
  Vec2 Move() { return platform::InputSystem::Of(engine).Action("Move").ReadValue(); }
  float Scale() { return joystickRect->LocalScale().x; }

  JoystickPositionBehaviour* joystick = nullptr;
  JoystickHandle* handle = nullptr;
  platform::ui::CanvasGroup* group = nullptr;
  platform::ui::RectTransform* joystickRect = nullptr;
  Vec2 rest{0};
};

TEST_F(JoystickTest, PressFloatsUnderFingerAndDragsWriteMoveInUnitDisc) {
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  joystick->SetJoystickFollow(false);
  Down({300, 900});
  EXPECT_TRUE(joystick->IsPointerDown());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // The joystick's centre jumps under the finger; the press alone writes nothing.
  EXPECT_NEAR(Centre().x, 300, 0.01);
  EXPECT_NEAR(Centre().y, 900, 0.01);
  EXPECT_EQ(Move(), Vec2(0));

  struct Case {
    Vec2 to;
    Vec2 expected;
  };
  const Case cases[] = {
      {{350, 900}, {0.5f, 0}},      // half the radius to the right
      {{300, 800}, {0, -1}},        // exactly on the rim
      {{300, 1100}, {0, 1}},        // twice the radius: clamped to the rim
      {{160, 760}, {-0.70711f, -0.70711f}},
  };
  for (const Case& k : cases) {
    MoveTo(k.to);
    EXPECT_NEAR(Move().x, k.expected.x, 1e-3) << k.to.x << "," << k.to.y;
    EXPECT_NEAR(Move().y, k.expected.y, 1e-3) << k.to.x << "," << k.to.y;
    EXPECT_LE(std::hypot(Move().x, Move().y), 1.0001f);
  }

  Up({160, 760});
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_EQ(Move(), Vec2(0));
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
}

TEST_F(JoystickTest, FarDragGlidesAfterTheFinger) {
  Down({540, 1000});
  MoveTo({540, 1090});  // within the rim the joystick stays put
  Step(30);
  EXPECT_NEAR(Centre().y, 1000, 1e-3);
  MoveTo({540, 1400});  // four radii above the centre; the frame of the drag glides once
  // Each frame closes about 38 % of the gap to where the finger is one radius away.
  EXPECT_NEAR(Centre().y, 1000 + 300 * (1 - 0.623f), 1);
  {
    // The glide, frame after frame, allocates nothing.
    platform::testing::AllocationCounter allocations;
    Step(60);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  // It settles where the finger is one radius from the centre.
  EXPECT_NEAR(Centre().y, 1300, 0.5f);
  EXPECT_NEAR(Move().y, 1.0f, 1e-4);
}

TEST_F(JoystickTest, DisablingEndsThePressAndHidesIt) {
  int ups = 0;
  joystick->onPointerUp = [&] { ++ups; };
  Down({300, 900});
  MoveTo({400, 900});
  ASSERT_GT(Move().x, 0.5f);
  joystick->SetEnableJoystick(false);
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_EQ(ups, 1);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(handle->Value(), Vec2(0));
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
  // Touches are ignored while disabled.
  Up({400, 900});
  Down({700, 700});
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_EQ(ups, 1);
  Up({700, 700});
  joystick->SetEnableJoystick(true);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  Down({700, 700});
  EXPECT_TRUE(joystick->IsPointerDown());
}

TEST_F(JoystickTest, WithoutAStickTheBaseWritesMoveItself) {
  joystick->_handle = nullptr;
  joystick->SetJoystickFollow(false);
  Down({300, 900});
  MoveTo({350, 900});
  EXPECT_NEAR(Move().x, 0.5f, 1e-3);
  MoveTo({300, 1200});
  EXPECT_NEAR(Move().y, 1.0f, 1e-3);
  Up({300, 1200});
  EXPECT_EQ(Move(), Vec2(0));
}

// The joystick with its press and release animations and a shine, as the level has it.
class AnimatedJoystickTest : public JoystickTest {
 protected:
  void Configure(platform::SceneObject& area, platform::SceneObject& joystickObject) override {
    pressed = &Make("PressAnimation", &area).AddComponent<JoystickVisibilityAnimationOnPressed>();
    pressed->_canvasGroup = group;
    released = &Make("ReleaseAnimation", &area).AddComponent<JoystickVisibilityAnimationOnReleased>();
    released->_canvasGroup = group;
    released->_alphaOnReleased = 0.4f;
    shine = &MakeRect("Shine", joystickObject, 0, 0, 200, 200);
    joystick->_onPressedVisibilityAnimation = pressed;
    joystick->_onReleasedVisibilityAnimation = released;
    joystick->_shineWhileDragging = true;
    joystick->_shine = shine;
  }
  // Steps for `seconds`, keeping the extremes of the joystick's scale.
  void Watch(float seconds, float& low, float& high) {
    low = high = Scale();
    for (float t = 0; t < seconds; t += DT) {
      Step();
      low = std::min(low, Scale());
      high = std::max(high, Scale());
    }
  }

  JoystickVisibilityAnimationOnPressed* pressed = nullptr;
  JoystickVisibilityAnimationOnReleased* released = nullptr;
  platform::SceneObject* shine = nullptr;
};

TEST_F(AnimatedJoystickTest, PressPopsInUnderTheFingerAndReleaseSettlesBackAtRest) {
  EXPECT_FALSE(shine->ActiveSelf());
  EXPECT_NEAR(pressed->LengthShowAnimation(), 0.5f, 1e-4);
  EXPECT_NEAR(released->LengthHideAnimation(), 0.3f, 1e-4);
  joystick->SetJoystickFollow(false);
  Down({300, 900});
  // The press hides at once (no hide time), moves under the finger and pops in.
  EXPECT_TRUE(joystick->IsPointerDown());
  EXPECT_TRUE(shine->ActiveSelf());
  EXPECT_NEAR(Centre().x, 300, 0.01);
  EXPECT_NEAR(Centre().y, 900, 0.01);
  float low, high;
  Watch(0.55f, low, high);
  EXPECT_LT(low, 0.2f);
  EXPECT_GT(high, 1.05f);  // the back ease overshoots
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  MoveTo({350, 900});
  EXPECT_NEAR(Move().x, 0.5f, 1e-3);

  Up({350, 900});
  // The stick lets go at once; the joystick shrinks out where it was, then grows at rest.
  EXPECT_EQ(Move(), Vec2(0));
  EXPECT_EQ(handle->Value(), Vec2(0));
  StepSeconds(0.2f);
  EXPECT_NEAR(Centre().x, 300, 0.01);
  EXPECT_LT(Scale(), 0.9f);
  EXPECT_TRUE(shine->ActiveSelf());
  StepSeconds(0.15f);
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
  EXPECT_FALSE(shine->ActiveSelf());
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
}

TEST_F(AnimatedJoystickTest, APressDuringTheReleaseShrinkSkipsItsOwnHide) {
  pressed->_durationHide = 0.2f;
  pressed->Initialize();
  Down({300, 900});
  StepSeconds(0.3f);  // the press's own hide, then under the finger
  ASSERT_NEAR(Centre().x, 300, 0.01);
  StepSeconds(0.5f);
  Up({300, 900});
  StepSeconds(0.1f);  // the release is shrinking the joystick
  Down({700, 600});
  // No second hide: the joystick is under the new finger at once and pops in from there.
  EXPECT_NEAR(Centre().x, 700, 0.01);
  EXPECT_NEAR(Centre().y, 600, 0.01);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_NEAR(Centre().x, 700, 0.01);
}

TEST_F(AnimatedJoystickTest, DisablingMidAnimationLeavesTheJoystickWholeAndHidden) {
  Down({300, 900});
  Step(5);  // mid pop-in
  ASSERT_LT(Scale(), 1);
  joystick->SetEnableJoystick(false);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
  joystick->SetEnableJoystick(true);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(JoystickTest, TouchesOnTheWorldUIGoThroughUntilTheFingerLeavesThem) {
  // An in-world button under the touch area, on the world-UI layer.
  platform::SceneObject& world = MakeCanvas("WorldButtons", platform::ui::RenderMode::ScreenSpaceOverlay, -1);
  platform::SceneObject& button = MakeImage("Button", world, 200, 800, 200, 200);
  button.SetLayer(JoystickPositionBehaviour::WORLD_UI_LAYER);
  button.AddComponent<platform::ui::testing::PointerLog>(journal, "button");
  button.AddComponent<platform::ui::testing::DragLog>(journal, "button");
  auto seen = [&](const std::string& entry) { return std::find(journal.begin(), journal.end(), entry) != journal.end(); };

  Down({300, 900});
  EXPECT_TRUE(seen("button.Down"));
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_EQ(joystick->WorldUIObject(), &button);
  EXPECT_EQ(joystickRect->AnchoredPosition(), rest);
  MoveTo({330, 900});  // a drag on the button stays the button's
  EXPECT_TRUE(seen("button.Drag"));
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_EQ(Move(), Vec2(0));

  journal.clear();
  MoveTo({700, 900});  // off the button: it lets go and the joystick takes the touch
  const std::vector<std::string> letGo{"button.Exit", "button.EndDrag", "button.Up"};
  std::vector<std::string> got;
  for (const std::string& e : journal)
    if (e == "button.Exit" || e == "button.EndDrag" || e == "button.Up") got.push_back(e);
  EXPECT_EQ(got, letGo);
  EXPECT_EQ(joystick->WorldUIObject(), nullptr);
  EXPECT_TRUE(joystick->IsPointerDown());
  EXPECT_NEAR(Centre().x, 700, 0.01);
  EXPECT_NEAR(Centre().y, 900, 0.01);
  Up({700, 900});
  EXPECT_FALSE(joystick->IsPointerDown());
  EXPECT_FALSE(seen("button.Click1"));
}

}  // namespace
}  // namespace game
