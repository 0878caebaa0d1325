/*
 * Puts a UI scene together from a few calls and drives it with pointer events. The constructor
 * fixes the screen size first, so a derived fixture may create canvases in its own member
 * initializers. Helpers create the scene objects, and each pointer call injects one event and then
 * steps the engine, so its effects can be checked as soon as it returns. Two logging components
 * write into a journal owned by the test, and box helpers compare a child's place with its group's
 * top-left corner.
 */
#pragma once
// Test fixture of the UI layer: an engine stepped by hand, a 1080 x 1920 screen at 160
// dpi (so the drag threshold is 10 px), canvases and rects placed by their bottom-left
// corner, and pointers injected through the input system.
#include <string>

#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui::testing {

// Base of the UI tests. Coordinates passed to its helpers are canvas units for rects and screen
// pixels for pointers; the two agree on an overlay canvas without a scaler.
class UiTest : public platform::testing::EngineTest {
 protected:
  UiTest() {
    Screen::Set(1080, 1920, 160);
    Canvas::SetSortingLayers({"Default"});
  }
  // The screen is global state, so the defaults are restored for tests that do not use this
  // fixture.
  ~UiTest() override { Screen::ResetToDefaults(); }

  // The cast is unchecked: the object must already have a RectTransform, which takes the place of
  // its transform.
  RectTransform& RectOf(SceneObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }

  // Inactive while it is put together, so that the canvas does not become active with a default
  // mode and order. The raycaster is what lets pointers hit the graphics below this canvas.
  SceneObject& MakeCanvas(const std::string& name, RenderMode mode = RenderMode::ScreenSpaceOverlay, int order = 0,
                          SceneObject* parent = nullptr) {
    SceneObject& o = Make(name, parent);
    o.SetActive(false);  // settings first, then the canvas' first fit
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.renderMode = mode;
    c.sortingOrder = order;
    o.AddComponent<GraphicRaycaster>();
    o.SetActive(true);
    return o;
  }

  // A rect anchored at the parent's bottom-left corner, its own bottom-left at (x, y).
  SceneObject& MakeRect(const std::string& name, SceneObject& parent, float x, float y, float w, float h) {
    SceneObject& o = Make(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // Both anchors and the pivot are at zero, so the position and size are plain distances from
    // the parent's lower-left corner.
    rt.SetLayout(Vec2(0), Vec2(0), Vec2(0), {x, y}, {w, h});
    return o;
  }
  SceneObject& MakeImage(const std::string& name, SceneObject& parent, float x, float y, float w, float h) {
    SceneObject& o = MakeRect(name, parent, x, y, w, h);
    o.AddComponent<Image>();
    return o;
  }
  // Stretched over the whole parent.
  SceneObject& MakeFill(const std::string& name, SceneObject& parent) {
    SceneObject& o = Make(name, &parent);
    // With the anchors on opposite corners the size is an addition to the parent's own. Zero makes
    // the rect match the parent and follow it when it is resized.
    o.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    return o;
  }

  // The input module sits on the same object as the event system and feeds it the injected
  // pointers.
  EventSystem& MakeEventSystem() {
    SceneObject& o = Make("EventSystem");
    EventSystem& es = o.AddComponent<EventSystem>();
    o.AddComponent<PointerInputModule>();
    return es;
  }

  Camera& MakeCamera(const Vec3& position, bool orthographic = false) {
    Camera& cam = Make("Camera").AddComponent<Camera>();
    // The tag makes this the main camera for code that looks one up by tag.
    cam.Owner().SetTag(Camera::MAIN_CAMERA_TAG);
    cam.GetTransform().SetPosition(position);
    cam.orthographic = orthographic;
    return cam;
  }

  InputSystem& Input() { return InputSystem::Of(engine); }
  // One event for each step: a press and a release are handled in separate updates, as they would
  // be with a real finger. Different ids stand for different pointers.
  void Pointer(PointerPhase phase, Vec2 p, int id = 0) {
    Input().InjectPointer({id, phase, p});
    Step();
  }
  void Down(Vec2 p, int id = 0) { Pointer(PointerPhase::Down, p, id); }
  void MoveTo(Vec2 p, int id = 0) { Pointer(PointerPhase::Move, p, id); }
  void Up(Vec2 p, int id = 0) { Pointer(PointerPhase::Up, p, id); }
  // Releases where it pressed, so there is no movement that could turn the click into a drag.
  void Tap(Vec2 p, int id = 0) {
    Down(p, id);
    Up(p, id);
  }
};

// A child's box measured from its group's top-left corner, y downward.
struct LayoutBox {
  float left, top, width, height;
};
// Local positions run from the group's pivot to the child's, and each rect is relative to its own
// pivot, so their sum gives the child's edges in the group's space. For a 200 x 400 group with
// pivot (0, 1), g is (0, -400, 200, 400). A centred 40 x 50 child at (20, -35) has r = (-20, -25,
// 40, 50), which gives left 0 and top 0 - (-10) = 10. The child must be a direct child without
// scale or rotation.
inline LayoutBox BoxInGroup(const RectTransform& group, const RectTransform& child) {
  const Rect g = group.rect();
  const Rect r = child.rect();
  const Vec2 p = Vec2(child.LocalPosition());
  return {p.x + r.x - g.x, (g.y + g.height) - (p.y + r.y + r.height), r.width, r.height};
}
inline void ExpectBoxInGroup(const RectTransform& group, const RectTransform& child, LayoutBox expected,
                             float tolerance) {
  // Names the child in each failure message, which matters when several children are checked in a
  // row.
  SCOPED_TRACE(child.Name());
  const LayoutBox b = BoxInGroup(group, child);
  EXPECT_NEAR(b.left, expected.left, tolerance);
  EXPECT_NEAR(b.top, expected.top, tolerance);
  EXPECT_NEAR(b.width, expected.width, tolerance);
  EXPECT_NEAR(b.height, expected.height, tolerance);
}

// Writes "label.Event" into the journal for the pointer events it gets; clicks as
// "label.ClickN" with the click count.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  // The journal is not owned and must outlive the component. Sharing one between several logs
  // shows the order of events across objects.
  PointerLog(platform::testing::Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}
  void OnPointerDown(PointerEventData& d) override {
    Write("Down");
    pressCamera = d.PressEventCamera();
  }
  void OnPointerUp(PointerEventData&) override { Write("Up"); }
  void OnPointerClick(PointerEventData& d) override { Write("Click" + std::to_string(d.clickCount)); }
  void OnPointerEnter(PointerEventData&) override { Write("Enter"); }
  void OnPointerExit(PointerEventData&) override { Write("Exit"); }
  void Write(const std::string& what) { _journal->push_back(_label + "." + what); }
  // The camera reported by the latest press; null until there has been one.
  Camera* pressCamera = nullptr;

 private:
  platform::testing::Journal* _journal;
  std::string _label;
};

// The same for the drag events.
class DragLog : public Component,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IDropHandler {
 public:
  DragLog(platform::testing::Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}
  void OnInitializePotentialDrag(PointerEventData&) override { Write("InitDrag"); }
  void OnBeginDrag(PointerEventData&) override { Write("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Write("Drag"); }
  void OnEndDrag(PointerEventData&) override { Write("EndDrag"); }
  void OnDrop(PointerEventData&) override { Write("Drop"); }
  void Write(const std::string& what) { _journal->push_back(_label + "." + what); }

 private:
  platform::testing::Journal* _journal;
  std::string _label;
};

}  // namespace platform::ui::testing
