#pragma once
// The immediate-mode GUI's engine module (GuiSystem::Of(engine)): runs the GUI pass in
// the render phase before anything is drawn, lays out the widgets the drawers ask for
// and keeps one pooled object per widget call on a persistent overlay canvas above every
// other. GuiControl on each pooled object takes the event system's presses and drags
// for the widget at that call position.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Gui.h"

namespace platform::ui {

class Image;
class RectTransform;
class Text;

class GuiControl : public Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  bool clicked = false;
  bool pressed = false;  // a press came down on it since the last pass
  Vec2 pointer{0};       // screen pixels of the last press
};

// Drags of sliders and scroll views; other widgets leave drags to the scroll view around them.
class GuiDragArea : public Component,
                    public IPointerDownHandler,
                    public IInitializePotentialDragHandler,
                    public IBeginDragHandler,
                    public IDragHandler {
 public:
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;
  bool pressed = false;
  Vec2 pointer{0};       // screen pixels
  Vec2 dragDelta{0};     // since the last pass
};

class GuiSystem : public IEngineModule {
 public:
  static constexpr int SORTING_ORDER = 32000;  // above every other canvas
  static constexpr float SPACING = 2;

  explicit GuiSystem(Engine& engine);
  static GuiSystem& Of(Engine& engine);
  static GuiSystem* Find(const Engine& engine);
  int PhaseOrder() const override { return ModuleOrder::GUI; }
  void OnRender() override { RunPass(); }
  void OnSceneUnloaded(Scene&) override {}

  Connection AddDrawer(std::function<void()> onGui);
  // One GUI pass now (the render phase runs it each frame).
  void RunPass();
  bool InPass() const { return _inPass; }
  GuiSkin& Skin() { return _skin; }
  // The object pooled for the widget at this call position; null past the pool.
  SceneObject* WidgetObject(size_t callIndex) const;
  size_t WidgetCount() const { return _used; }
  // The call position the next widget takes, and the text field being edited (SIZE_MAX: none).
  size_t NextWidget() const { return _used; }
  size_t FocusedWidget() const { return _focused; }
  // Where the widget at this call position was drawn last, in screen pixels.
  Rect WidgetScreenRect(size_t callIndex) const;
  // The call position of the first shown widget whose text is this; SIZE_MAX when none.
  size_t FindWidget(std::string_view text) const;

  // ---- what Gui's calls do ----
  void BeginGroup(bool horizontal, const GuiStyle* style, GuiOptions options, bool area, const Rect& areaRect);
  void EndGroup();
  Vec2 BeginScroll(Vec2 scroll, GuiOptions options);
  void EndScroll();
  void Space(float pixels);
  void Box(std::string_view text, const GuiStyle& style, GuiOptions options);
  bool Button(std::string_view text, GuiOptions options);
  bool TextField(std::string& text, GuiOptions options);
  bool Toggle(bool value, std::string_view text, GuiOptions options);
  float Slider(float value, float minValue, float maxValue, GuiOptions options);
  Rect LastRect() const { return _lastRect; }

 private:
  enum class Visual { Box, Label, Button, Field, Toggle, Slider, Scroll };
  struct Slot {
    Ref<GuiControl> control;
    SceneObject* object = nullptr;  // owned by the canvas object; the pool dies with it
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Image* fill = nullptr;
    GuiDragArea* drag = nullptr;
    Transform* parent = nullptr;
    Vec2 content{0};  // scroll views: the content size of the last pass
  };
  struct Group {
    Rect rect;            // gui coordinates; height grows with the content unless fixed
    bool horizontal = false;
    bool fixedWidth = false, fixedHeight = false;
    float padding = 0;
    Vec2 cursor{0};       // next free point, relative to rect's top-left inside the padding
    float cross = 0;      // largest size across the flow
    size_t background = SIZE_MAX;
    bool area = false;
    size_t scroll = SIZE_MAX;  // a scroll view's slot: content is offset and clipped
    Vec2 offset{0};
  };

  void Begin();
  void End();
  void EnsureCanvas();
  Slot& NextSlot();
  Rect Place(float width, float height, bool expand, GuiOptions options);
  void Show(Slot& s, Visual visual, const Rect& guiRect, std::string_view text, const GuiStyle& style);
  void PlaceObject(Slot& s, const Rect& guiRect);
  Rect ToScreen(const Rect& guiRect) const;
  float TextWidth(std::string_view text, const GuiStyle& style) const;
  float LineHeight(const GuiStyle& style) const;
  Group& Top();

  Engine* _engine;
  GuiSkin _skin;
  ListenerList<> _drawers;
  Ref<SceneObject> _canvas;
  std::vector<Slot> _slots;
  std::vector<Group> _groups;
  std::vector<const GuiStyle*> _groupStyles;  // beside _groups: the background style
  size_t _used = 0;
  size_t _focused = SIZE_MAX;
  bool _inPass = false;
  Rect _lastRect;
};

}  // namespace platform::ui
