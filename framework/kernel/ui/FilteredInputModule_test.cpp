/*
 * Checks which taps, releases and drags the click filter lets through by sending simulated
 * pointers at a row of test objects. The objects' handlers and the module's two touch callbacks
 * write to one shared journal, so a single list shows both what was delivered and in which order.
 * The tests change the filter between or during gestures and then compare the journal, a button's
 * state or a scroll view's position.
 */
#include "framework/kernel/ui/FilteredInputModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestFixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::SceneObject;
using platform::Vec2;
using platform::ui::testing::PointerLog;

// Lays out A, B, C and D as squares of 100 units, 200 apart along x, so a tap at x + 50 lands in
// the middle of the square that starts at x and the gaps keep neighbours from being hit. The
// module sits on the event system's object, and tests set its filter fields directly.
class FilterTest : public platform::ui::testing::UiTest {
 protected:
  FilterTest() : canvas(MakeCanvas("Canvas")) {
    SceneObject& es = Make("EventSystem");
    es.AddComponent<platform::ui::EventSystem>();
    module = &es.AddComponent<FilteredInputModule>();
    // Both callbacks append to the journal that the objects write to, which lets a test see that
    // "handled" comes after the click it belongs to.
    module->onTouchHandled = [this] { journal.push_back("handled"); };
    module->onTouchUnhandled = [this] { journal.push_back("unhandled"); };
    Clickable("A", 0);
    Clickable("B", 200);
    Clickable("C", 400);
    // Takes presses, not clicks: a refused tap on it is no unhandled touch.
    SceneObject& d = MakeImage("D", canvas, 600, 0, 100, 100);
    d.AddComponent<PressOnly>(journal);
  }

  // The name serves twice: the filter compares it with clickableObject, and the log puts it before
  // each entry, as in "A.Down".
  void Clickable(const std::string& name, float x) {
    SceneObject& o = MakeImage(name, canvas, x, 0, 100, 100);
    o.AddComponent<PointerLog>(journal, name);
  }
  // The presses, releases and clicks of one tap, and the filter's callbacks.
  std::vector<std::string> TapOn(float x) {
    Step(30);  // apart from the last tap, so clicks count from 1
    // Cleared after the waiting frames and just before the tap, so entries from earlier taps or
    // from those frames cannot reach the result.
    journal.clear();
    Tap({x + 50, 50});
    std::vector<std::string> seen;
    // Enter and Exit entries are dropped because they depend on where the pointer was before, and
    // the cases list presses, releases, clicks and callbacks alone.
    for (const std::string& e : journal)
      if (e.find("Enter") == std::string::npos && e.find("Exit") == std::string::npos) seen.push_back(e);
    return seen;
  }

  // Implements the press handler and no click handler. That is what separates the two locked
  // cases: a refused tap on A reports "unhandled", while one on D reports nothing.
  struct PressOnly : platform::Component, platform::ui::IPointerDownHandler {
    explicit PressOnly(platform::testing::Journal& j) : journal(&j) {}
    void OnPointerDown(platform::ui::PointerEventData&) override { journal->push_back("D.Down"); }
    platform::testing::Journal* journal;
  };

  SceneObject& canvas;
  FilteredInputModule* module = nullptr;
};

// Runs one tap per row of a table against the same module, then checks the switch between an empty
// name, Lock and Unlock.
TEST_F(FilterTest, TheFilterLetsThroughTheTargetAndThePassThroughListOnly) {
  struct Case {
    const char* what;
    std::optional<std::string> clickable;
    std::optional<std::vector<std::string>> passThrough;
    float x;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"no filter: every object is the target", std::nullopt, std::nullopt, 0, {"A.Down", "A.Up", "A.Click1", "handled"}},
      {"no filter, another object", std::nullopt, std::nullopt, 400, {"C.Down", "C.Up", "C.Click1", "handled"}},
      {"the target", "A", std::vector<std::string>{"B"}, 0, {"A.Down", "A.Up", "A.Click1", "handled"}},
      {"the pass-through list clicks without a callback", "A", std::vector<std::string>{"B"}, 200,
       {"B.Down", "B.Up", "B.Click1"}},
      {"any other click handler", "A", std::vector<std::string>{"B"}, 400, {"unhandled"}},
      {"locked: nothing is pressed or clicked", FilteredInputModule::LOCKED_NAME, std::nullopt, 0, {"unhandled"}},
      {"locked, an object without clicks: no callback", FilteredInputModule::LOCKED_NAME, std::nullopt, 600, {}},
      {"an empty name is off, yet lets through only the list", "", std::vector<std::string>{"B"}, 0, {"unhandled"}},
      {"an empty name and the list", "", std::vector<std::string>{"B"}, 200, {"B.Down", "B.Up", "B.Click1"}},
  };
  for (const Case& c : cases) {
    // Both fields are written for each case, none included, since the module is shared and a list
    // left from the previous row would change the next result.
    module->clickableObject = c.clickable;
    module->clickableWithoutCallbackObjects = c.passThrough;
    EXPECT_EQ(TapOn(c.x), c.expected) << c.what;
  }
  // An empty name counts as filter off for isFilterEnabled, although the two rows above show that
  // taps then still depend on the list.
  module->clickableObject = "";
  EXPECT_FALSE(module->isFilterEnabled());
  module->Lock();
  EXPECT_TRUE(module->isFilterEnabled());
  module->Unlock();
  EXPECT_FALSE(module->clickableObject.has_value());
  // The last row left B in the pass-through list, yet the tap now ends with "handled": with no
  // clickableObject, B counts as the target even though it is listed.
  EXPECT_THAT(TapOn(200), ElementsAre("B.Down", "B.Up", "B.Click1", "handled"));
}

// Locks the filter between press and release to show that the two events are judged differently:
// the release follows the earlier press, the click follows the filter as it is now.
TEST_F(FilterTest, AHeldPressIsReleasedEvenWhenTheFilterLocksMeanwhile) {
  // Child 0 is A, the first object the fixture puts under the canvas, so the button shares its
  // object with A's log.
  auto& button = canvas.GetTransform().GetChild(0)->Owner().AddComponent<platform::ui::Button>();
  int clicks = 0;
  connections.push_back(button.onClick.AddListener([&] { ++clicks; }));
  journal.clear();
  Down({50, 50});
  EXPECT_TRUE(button.IsPointerDown());
  module->Lock();  // a popup starts to show while the finger is down
  Up({50, 50});
  EXPECT_FALSE(button.IsPointerDown()) << "the button is not left pressed";
  EXPECT_EQ(clicks, 0) << "the click itself is filtered";
  EXPECT_THAT(journal, ::testing::Contains("A.Up"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("A.Click1")));
  EXPECT_THAT(journal, ::testing::Contains("unhandled"));

  // A press refused by the lock gets no release either once the lock is gone.
  journal.clear();
  Down({50, 50});
  module->Unlock();
  Up({50, 50});
  EXPECT_THAT(journal, ::testing::Contains("A.Up"));  // clickable again at the release
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("A.Down")));
}

// Makes the same drag twice, first with A as the one clickable object and then without a filter.
// The second pass proves that the gesture does move the view, so the zero in the first pass comes
// from the filter.
TEST_F(FilterTest, AScrollViewOutsideTheFilterIsNeverDragged) {
  SceneObject& viewport = MakeImage("Viewport", canvas, 0, 500, 300, 300);
  // Content of 900 in a viewport of 300 leaves 600 units to scroll, more than the gesture can use
  // up.
  SceneObject& content = MakeRect("Content", viewport, 0, 0, 300, 900);
  auto& scroll = viewport.AddComponent<platform::ui::ScrollRect>();
  scroll.content = &RectOf(content);
  scroll.viewport = &RectOf(viewport);
  scroll.horizontal = false;
  // Without inertia the content does not glide on after the release, so its position can be read
  // at once.
  scroll.inertia = false;
  MakeImage("Row", content, 0, 0, 300, 100);

  auto drag = [&] {
    Down({150, 750});
    // Eight moves from 740 down to 600 in steps of 20 make the gesture a drag in stages instead of
    // one jump.
    for (int y = 740; y >= 600; y -= 20) MoveTo({150, static_cast<float>(y)});
    Up({150, 600});
  };
  module->clickableObject = "A";
  drag();
  EXPECT_FLOAT_EQ(RectOf(content).AnchoredPosition().y, 0);
  EXPECT_FALSE(scroll.IsDragging());
  module->clickableObject.reset();
  drag();
  // The pointer travels 150 units; the bound of 50 asks for a clear movement without fixing the
  // exact distance.
  EXPECT_LT(RectOf(content).AnchoredPosition().y, -50);
}

}  // namespace
}  // namespace framework
