// The joystick driven by pointer events through the UI's event system.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/hud/JoystickPositionBehaviour.h"
#include "platform/input/InputSystem.h"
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
    area.SetActive(true);
    platform::InputSystem::Of(engine).Action("Move").AddBinding(handle->ControlPath());
    Step();
    rest = RectOf(joystickObject).AnchoredPosition();
    joystickRect = &RectOf(joystickObject);
  }
  // The joystick's centre on the screen.
  Vec2 Centre() {
    return platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, joystickRect->GetTransform().Position());
  }
  Vec2 Move() { return platform::InputSystem::Of(engine).Action("Move").ReadValue(); }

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
  MoveTo({540, 1400});  // four radii above the centre; the frame of the drag glides once
  // Each frame closes about 38 % of the gap to where the finger is one radius away.
  EXPECT_NEAR(Centre().y, 1000 + 300 * (1 - 0.623f), 1);
  Step(60);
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

}  // namespace
}  // namespace game
