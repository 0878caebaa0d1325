#pragma once
// Test fixture of the widget module: the canvas fixture with the tween manager, the
// "UI" sorting layer, and helpers for canvas groups. Frames are 1/60 s of the fixed clock.
#include <string>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestFixture.h"

namespace modules::ui::testing {

class WidgetTest : public platform::ui::testing::UiTest {
 protected:
  WidgetTest() { platform::ui::Canvas::SetSortingLayers({"Default", "UI"}); }

  // A rect with a canvas group, centred at (cx, cy) of its parent's bottom-left corner.
  platform::ui::CanvasGroup& MakeGroup(const std::string& name, platform::SceneObject& parent, float cx, float cy,
                                       float w, float h) {
    platform::SceneObject& o = MakeRect(name, parent, cx - w / 2, cy - h / 2, w, h);
    return o.AddComponent<platform::ui::CanvasGroup>();
  }
  // Frames until the seconds have passed, a little more so that sequences of exactly
  // that length have ended.
  void Play(float seconds) { Step(static_cast<int>(seconds / DT) + 2); }

  platform::tween::TweenManager& tweens = engine.Module<platform::tween::TweenManager>();
  // Keeps the module's log lines out of the output; tests capture what they check.
  platform::testing::LogCapture quiet;
};

}  // namespace modules::ui::testing
