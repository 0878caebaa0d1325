/*
 * Runs immediate-mode widget calls over objects that are kept between passes. In a pass each
 * widget call takes a rect from the innermost open group, takes the next slot in call order and
 * updates that slot's objects. Pointer handlers on those objects record presses and drags between
 * passes, and the interactive widget calls read and clear them. Because a slot is known only by
 * its call index, recorded input, focus and scroll content size go to whatever is drawn at the
 * same index next time. The static Gui functions forward to the current engine's system and, apart
 * from the skin, demand a running pass.
 */
#include "platform/ui/GuiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter
// such as é counts once.
int CodePoints(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Like the two helpers below, writes only on a difference, so a widget drawn the same as before
// causes no changes to its objects.
void SetRect(RectTransform& rt, const Vec2& position, const Vec2& size) {
  if (rt.AnchoredPosition() != position) rt.SetAnchoredPosition(position);
  if (rt.SizeDelta() != size) rt.SetSizeDelta(size);
}

void SetShown(SceneObject& o, bool shown) {
  if (o.ActiveSelf() != shown) o.SetActive(shown);
}

void Enable(Component& c, bool enabled) {
  if (c.Enabled() != enabled) c.SetEnabled(enabled);
}

}  // namespace

GuiSkin::GuiSkin() {
  box.background = {0.1f, 0.1f, 0.12f, 0.85f};
  // Copies the box as it stands, so the box background has to be set first; textArea takes from
  // textField in the same way.
  window = box;
  button.background = {0.3f, 0.3f, 0.36f, 1};
  button.alignment = TextAnchor::MiddleCenter;
  toggle.background = {0.3f, 0.3f, 0.36f, 1};
  textField.background = {0.04f, 0.04f, 0.05f, 1};
  textArea = textField;
}

// The flag stays set until a widget call reads it, so a press between two passes is not lost.
void GuiControl::OnPointerDown(PointerEventData& e) {
  pressed = true;
  pointer = e.position;
}

void GuiControl::OnPointerClick(PointerEventData& e) {
  clicked = true;
  pointer = e.position;
}

void GuiDragArea::OnPointerDown(PointerEventData& e) {
  pressed = true;
  pointer = e.position;
}

void GuiDragArea::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = true; }

void GuiDragArea::OnDrag(PointerEventData& e) {
  // Several drag events may arrive before the next pass, so their movement is added up.
  dragDelta += e.delta;
  pointer = e.position;
}

GuiSystem::GuiSystem(Engine& engine) : _engine(&engine) {}

GuiSystem& GuiSystem::Of(Engine& engine) { return engine.Module<GuiSystem>(); }
GuiSystem* GuiSystem::Find(const Engine& engine) { return engine.FindModule<GuiSystem>(); }

Connection GuiSystem::AddDrawer(std::function<void()> onGui) { return _drawers.Add(std::move(onGui)); }

SceneObject* GuiSystem::WidgetObject(size_t callIndex) const {
  return callIndex < _slots.size() ? _slots[callIndex].object : nullptr;
}

// Sums the anchored positions up to the canvas, since widgets in a scroll view are placed relative
// to it. This holds because widgets have their anchors and pivot at the bottom left. An unknown
// index or a missing canvas gives an empty rect.
Rect GuiSystem::WidgetScreenRect(size_t i) const {
  if (i >= _slots.size() || !_canvas) return {};
  const RectTransform& rt = *_slots[i].rect;
  Vec2 origin = rt.AnchoredPosition();
  for (Transform* t = rt.Parent(); t && t != &_canvas->GetTransform(); t = t->Parent())
    origin += static_cast<RectTransform&>(*t).AnchoredPosition();
  return {origin.x, origin.y, rt.SizeDelta().x, rt.SizeDelta().y};
}

// Searches only the slots used by the latest pass, as hidden ones keep their old text. The first
// match wins, and SIZE_MAX means none.
size_t GuiSystem::FindWidget(std::string_view text) const {
  for (size_t i = 0; i < _used && i < _slots.size(); ++i)
    if (_slots[i].text->GetText() == text) return i;
  return SIZE_MAX;
}

void GuiSystem::RunPass() {
  // After the last drawer has gone one more pass still runs, because _used is not yet 0; it draws
  // nothing and so hides the leftover widgets.
  if (_drawers.Empty() && _used == 0) return;
  const size_t before = _used;
  Begin();
  _inPass = true;
  _drawers.Invoke();
  _inPass = false;
  if (_groups.size() != 1) {
    Log::Error("GUI: a group or area was left open in the pass");
    _groups.resize(1);
  }
  // Hides what the previous pass drew beyond this one: with 5 slots before and 2 now, slots 2 to 4
  // are hidden but kept for reuse.
  for (size_t i = _used; i < before && i < _slots.size(); ++i) SetShown(*_slots[i].object, false);
  // A focused field whose index was not drawn this time loses the focus.
  if (_focused != SIZE_MAX && _focused >= _used) _focused = SIZE_MAX;
}

void GuiSystem::Begin() {
  _used = 0;
  _groups.clear();
  Group root;
  root.rect = {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // The root counts as an area of fixed size, so top-level widgets flow down the whole screen.
  root.fixedWidth = root.fixedHeight = root.area = true;
  _groups.push_back(root);
  // The slots hold pointers to objects under the canvas, so they must not be used once it is gone.
  // NextSlot builds a new canvas on demand.
  if (!_canvas) {
    _slots.clear();
    _focused = SIZE_MAX;
  }
}

void GuiSystem::EnsureCanvas() {
  if (_canvas) return;
  SceneObject& o = _engine->CreateObject("GUI");
  // Kept inactive while it is put together, so that its components become active only once the
  // sorting order is set and the raycaster is there.
  o.SetActive(false);
  o.AddComponent<RectTransform>();
  Canvas& canvas = o.AddComponent<Canvas>();
  canvas.sortingOrder = SORTING_ORDER;
  o.AddComponent<GraphicRaycaster>();
  o.SetActive(true);
  _engine->DontDestroyOnLoad(o);
  _canvas = &o;
  _slots.clear();
}

GuiSystem::Group& GuiSystem::Top() {
  if (!_inPass) throw MisuseError("GUI: widgets are drawn only from a GUI pass (OnGui)");
  return _groups.back();
}

// Hands out slots by call order and creates one only when a pass needs more than have been made so
// far. The returned reference is good only until a later call adds to _slots, so anything kept
// longer is stored as an index.
GuiSystem::Slot& GuiSystem::NextSlot() {
  EnsureCanvas();
  if (_used == _slots.size()) {
    SceneObject& o = _engine->CreateObject("Widget", &_canvas->GetTransform());
    // A slot gets the parts for every kind of widget, since the same index may be a button in one
    // pass and a slider in the next. Show then switches the parts on or off.
    Slot s;
    s.object = &o;
    s.rect = &o.AddComponent<RectTransform>();
    s.rect->SetLayout(Vec2(0), Vec2(0), Vec2(0), Vec2(0), Vec2(0));
    s.image = &o.AddComponent<Image>();
    s.control = &o.AddComponent<GuiControl>();
    s.drag = &o.AddComponent<GuiDragArea>();
    o.AddComponent<RectMask2D>().SetEnabled(false);
    SceneObject& text = _engine->CreateObject("Text", &o.GetTransform());
    text.AddComponent<RectTransform>();
    s.text = &text.AddComponent<Text>();
    s.text->raycastTarget = false;
    SceneObject& fill = _engine->CreateObject("Fill", &o.GetTransform());
    fill.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(0), Vec2(0), Vec2(0), Vec2(0));
    s.fill = &fill.AddComponent<Image>();
    s.fill->raycastTarget = false;
    s.parent = &_canvas->GetTransform();
    _slots.push_back(s);
  }
  Slot& s = _slots[_used++];
  // Widgets inside a scroll view hang under its clipping object.
  Transform* parent = &_canvas->GetTransform();
  // The innermost open scroll view is the parent. A scroll view takes its own slot before its
  // group is pushed, so it hangs under the outer view and not under itself.
  for (auto g = _groups.rbegin(); g != _groups.rend(); ++g)
    if (g->scroll != SIZE_MAX) {
      parent = &_slots[g->scroll].object->GetTransform();
      break;
    }
  if (s.parent != parent) {
    s.object->GetTransform().SetParent(parent, false);
    s.parent = parent;
  }
  return s;
}

// Font size 14 with padding 4 gives 17.5 rounded to 18, plus 8, so 26.
float GuiSystem::LineHeight(const GuiStyle& style) const { return std::round(style.fontSize * 1.25f) + 2 * style.padding; }

// An estimate from a fixed advance per code point; no glyph is measured.
float GuiSystem::TextWidth(std::string_view text, const GuiStyle& style) const {
  return std::ceil(Text::GLYPH_ADVANCE * static_cast<float>(style.fontSize * CodePoints(text))) + 2 * style.padding;
}

// Reserves a rect in the innermost group and moves its cursor on. As options apply in order,
// MinHeight 40 followed by Height 20 gives 20, while the reverse order gives 40. A Width also
// turns off expanding unless a later ExpandWidth turns it on again.
Rect GuiSystem::Place(float width, float height, bool expand, GuiOptions options) {
  for (const GuiOption& o : options) {
    switch (o.kind) {
      case GuiOption::Kind::Width: width = o.value, expand = false; break;
      case GuiOption::Kind::Height: height = o.value; break;
      case GuiOption::Kind::MinHeight: height = std::max(height, o.value); break;
      case GuiOption::Kind::ExpandWidth: expand = o.value != 0; break;
    }
  }
  Group& g = Top();
  const float inner = g.rect.width - 2 * g.padding;
  // The scroll offset shifts only the resulting rect and not the cursor, so the measured content
  // size does not depend on the scroll position.
  Rect r{g.rect.x + g.padding + g.cursor.x - g.offset.x, g.rect.y + g.padding + g.cursor.y - g.offset.y, width, height};
  if (g.horizontal) {
    // An expanding widget takes all that is left of the row, so whatever follows it in the same
    // row starts beyond the inner edge.
    if (expand) r.width = std::max(0.0f, inner - g.cursor.x);
    g.cursor.x += r.width + SPACING;
    // The largest size across the flow; EndGroup takes the group's height or width from it.
    g.cross = std::max(g.cross, r.height);
  } else {
    if (expand) r.width = std::max(0.0f, inner);
    g.cursor.y += r.height + SPACING;
    g.cross = std::max(g.cross, r.width);
  }
  _lastRect = r;
  return r;
}

Rect GuiSystem::ToScreen(const Rect& r) const {
  // Flips y from the top edge to the bottom one: on a screen 600 high, a rect at y 10 with height
  // 26 starts at 600 - 10 - 26 = 564.
  return {r.x, static_cast<float>(Screen::Height()) - r.y - r.height, r.width, r.height};
}

void GuiSystem::PlaceObject(Slot& s, const Rect& guiRect) {
  const Rect screen = ToScreen(guiRect);
  Vec2 origin{0};
  // Anchored positions are relative to the parent, so its own position is subtracted. The scroll
  // view must therefore have been placed before its content, which BeginScroll does.
  if (s.parent != &_canvas->GetTransform()) {
    const auto& prt = static_cast<const RectTransform&>(*s.parent);
    origin = prt.AnchoredPosition();
    // The parent is itself a widget placed by its bottom-left corner; walk up to the canvas.
    for (Transform* t = prt.Parent(); t && t != &_canvas->GetTransform(); t = t->Parent())
      origin += static_cast<RectTransform&>(*t).AnchoredPosition();
  }
  SetRect(*s.rect, screen.Min() - origin, screen.Size());
}

void GuiSystem::Show(Slot& s, Visual visual, const Rect& guiRect, std::string_view text, const GuiStyle& style) {
  PlaceObject(s, guiRect);
  SetShown(*s.object, true);
  // Labels let the pointer through to what lies beneath them; the other visuals catch it.
  s.image->raycastTarget = visual != Visual::Label;
  Color bg = style.background;
  if (visual == Visual::Scroll) bg = {0, 0, 0, 0.25f};
  // The slot's place in the vector is its call index, which is what _focused holds.
  if (visual == Visual::Field && _focused == static_cast<size_t>(&s - _slots.data())) bg = {0.16f, 0.16f, 0.22f, 1};
  if (visual == Visual::Slider) bg = {0.2f, 0.2f, 0.24f, 1};
  s.image->color = bg;
  std::string_view shown = style.imageOnly ? std::string_view{} : text;
  if (s.text->GetText() != shown) s.text->SetText(std::string(shown));
  if (s.text->FontSize() != style.fontSize) s.text->SetFontSize(style.fontSize);
  s.text->alignment = style.alignment;
  s.text->color = style.textColor;
  auto& trt = static_cast<RectTransform&>(s.text->GetTransform());
  // The text rect is stretched over the widget, so a negative size delta insets it: padding 4
  // gives -8, which is 4 on each side.
  const Vec2 inset(-2 * style.padding);
  if (trt.SizeDelta() != inset || trt.AnchorMax() != Vec2(1))
    trt.SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), inset);
  // Event dispatch passes over disabled handlers, so a drag begun on a button inside a scroll view
  // can go up to the view.
  Enable(*s.drag, visual == Visual::Slider || visual == Visual::Scroll);
  Enable(*s.object->GetComponent<RectMask2D>(), visual == Visual::Scroll);
  SetShown(s.fill->Owner(), visual == Visual::Toggle || visual == Visual::Slider);
}

// Opens a group at a provisional rect without moving the parent's cursor. The matching EndGroup
// knows the content size and only then claims the space, so nothing may be placed in the parent in
// between.
void GuiSystem::BeginGroup(bool horizontal, const GuiStyle* style, GuiOptions options, bool area, const Rect& areaRect) {
  Group& parent = Top();
  Group g;
  g.horizontal = horizontal;
  g.area = area;
  g.padding = style ? style->padding : 0;
  if (area) {
    g.rect = areaRect;
    g.fixedWidth = g.fixedHeight = true;
  } else {
    // Where the parent would put it; the parent takes it with its final size at the end.
    float width = 0;
    bool expand = true;
    for (const GuiOption& o : options) {
      if (o.kind == GuiOption::Kind::Width) width = o.value, expand = false, g.fixedWidth = true;
      if (o.kind == GuiOption::Kind::Height) g.rect.height = o.value, g.fixedHeight = true;
      if (o.kind == GuiOption::Kind::ExpandWidth) expand = o.value != 0;
    }
    const float inner = parent.rect.width - 2 * parent.padding;
    g.rect.x = parent.rect.x + parent.padding + parent.cursor.x - parent.offset.x;
    g.rect.y = parent.rect.y + parent.padding + parent.cursor.y - parent.offset.y;
    g.rect.width = width;
    if (expand) {
      g.rect.width = std::max(0.0f, parent.horizontal ? inner - parent.cursor.x : inner);
      // A column keeps the width it expanded to, while a row may still grow in EndGroup when its
      // content is wider.
      g.fixedWidth = !horizontal;
    }
  }
  if (style) {
    // Stored as an index because the content may add slots and move the vector.
    g.background = _used;
    NextSlot();  // reserved now so it draws beneath the content
  }
  _groups.push_back(g);
  // Only the pointer is kept, so the caller's style must live until the group is ended.
  _groupStyles.push_back(style);  // the background is drawn with it at the end
}

void GuiSystem::EndGroup() {
  if (_groups.size() < 2 || _groups.back().scroll != SIZE_MAX) throw MisuseError("GUI: an End without its Begin");
  // A copy, because the group is popped first: Place below has to work on the parent.
  Group g = _groups.back();
  const GuiStyle* style = _groupStyles.back();
  _groups.pop_back();
  _groupStyles.pop_back();
  // The cursor stands one SPACING past the last widget, which is taken off along the flow; an
  // empty group comes to 0 and not below.
  const float contentW = g.horizontal ? std::max(0.0f, g.cursor.x - SPACING) : g.cross;
  const float contentH = g.horizontal ? g.cross : std::max(0.0f, g.cursor.y - SPACING);
  if (!g.fixedWidth) g.rect.width = std::max(g.rect.width, contentW + 2 * g.padding);
  if (!g.fixedHeight) g.rect.height = contentH + 2 * g.padding;
  if (g.background != SIZE_MAX) Show(_slots[g.background], Visual::Box, g.rect, {}, *style);
  // The parent's cursor has not moved since BeginGroup, so this reserves the same position with
  // the final size. An area lies outside the flow and takes no room.
  if (!g.area) Place(g.rect.width, g.rect.height, false, {});
  _lastRect = g.rect;
}

Vec2 GuiSystem::BeginScroll(Vec2 scroll, GuiOptions options) {
  // Space in the parent is claimed at once, as the view's size comes from the options and not from
  // its content.
  const Rect r = Place(0, 0, true, options);
  const size_t index = _used;
  Slot& s = NextSlot();
  Show(s, Visual::Scroll, r, {}, _skin.box);
  // Dragging the content up shows what is below; clamped to what the last pass drew.
  scroll.y += s.drag->dragDelta.y;
  scroll.x -= s.drag->dragDelta.x;
  s.drag->dragDelta = Vec2(0);
  s.drag->pressed = false;
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, s.content.x - r.width));
  // With content 500 high in a view of 200 the position stays within 0 to 300; content that fits
  // pins it to 0.
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, s.content.y - r.height));
  Group g;
  g.rect = r;
  g.fixedWidth = g.fixedHeight = true;
  g.scroll = index;
  g.offset = scroll;
  _groups.push_back(g);
  _groupStyles.push_back(nullptr);
  return scroll;
}

void GuiSystem::EndScroll() {
  if (_groups.size() < 2 || _groups.back().scroll == SIZE_MAX) throw MisuseError("GUI: EndScrollView without BeginScrollView");
  const Group& g = _groups.back();
  // Saved in the slot for the clamp in the next pass's BeginScroll.
  _slots[g.scroll].content = {g.cross, std::max(0.0f, g.cursor.y - SPACING)};
  _lastRect = g.rect;
  _groups.pop_back();
  _groupStyles.pop_back();
}

// Adds exactly this distance along the group's flow, with no SPACING and no slot.
void GuiSystem::Space(float pixels) {
  Group& g = Top();
  (g.horizontal ? g.cursor.x : g.cursor.y) += pixels;
}

void GuiSystem::Box(std::string_view text, const GuiStyle& style, GuiOptions options) {
  const Rect r = Place(TextWidth(text, style), LineHeight(style), !Top().horizontal, options);
  // A label is told by the address of the skin's style, so a copy of that style is drawn as a box
  // and catches the pointer.
  Show(NextSlot(), &style == &_skin.label ? Visual::Label : Visual::Box, r, text, style);
}

bool GuiSystem::Button(std::string_view text, GuiOptions options) {
  const GuiStyle& style = _skin.button;
  const Rect r = Place(TextWidth(text, style), LineHeight(style), !Top().horizontal, options);
  Slot& s = NextSlot();
  Show(s, Visual::Button, r, text, style);
  const bool clicked = s.control->clicked;
  // Cleared once read, so that one click is answered in one pass only.
  s.control->clicked = s.control->pressed = false;
  return clicked;
}

bool GuiSystem::TextField(std::string& text, GuiOptions options) {
  const GuiStyle& style = _skin.textField;
  const Rect r = Place(TextWidth(text, style), LineHeight(style), true, options);
  const size_t index = _used;
  Slot& s = NextSlot();
  bool changed = false;
  if (s.control->pressed) {
    // Focus is taken before the keys are read, so text typed in the frame of the press already
    // goes into this field.
    _focused = index;
  } else if (_focused == index) {
    InputSystem& input = InputSystem::Of(*_engine);
    // A press on this field would have set its pressed flag, so any press seen here landed
    // elsewhere.
    for (const PointerEvent& e : input.PointerEventsThisFrame())
      if (e.phase == PointerPhase::Down) _focused = SIZE_MAX;  // a press elsewhere ends the edit
  }
  if (_focused == index) {
    InputSystem& input = InputSystem::Of(*_engine);
    if (input.GetKeyDown(Key::Backspace) && !text.empty()) {
      // Steps back over continuation bytes to remove a whole code point: for a trailing é both of
      // its bytes go.
      size_t end = text.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      text.erase(end);
      changed = true;
    }
    if (!input.TextThisFrame().empty()) {
      text += input.TextThisFrame();
      changed = true;
    }
    if (input.GetKeyDown(Key::Enter)) _focused = SIZE_MAX;
  }
  s.control->clicked = s.control->pressed = false;
  // Shown after the edit, so that the new text and the focus colour appear in the same pass.
  Show(s, Visual::Field, r, text, style);
  return changed;
}

bool GuiSystem::Toggle(bool value, std::string_view text, GuiOptions options) {
  const GuiStyle& style = _skin.toggle;
  const float h = LineHeight(style);
  // Without text the toggle is a square of one line height.
  const Rect r = Place(text.empty() ? h : h + TextWidth(text, style), h, false, options);
  Slot& s = NextSlot();
  if (s.control->clicked) value = !value;
  s.control->clicked = s.control->pressed = false;
  Show(s, Visual::Toggle, r, text, style);
  // The check mark: the box shrunk by the style's inner margin, shown while on.
  const float inset = std::min(style.padding, h * 0.5f - 1);
  auto& frt = static_cast<RectTransform&>(s.fill->GetTransform());
  SetRect(frt, Vec2(inset), Vec2(std::max(1.0f, r.height - 2 * inset)));
  // When off the mark is made transparent and not hidden, since Show activates the fill for every
  // toggle.
  s.fill->color = value ? Color{0.9f, 0.9f, 0.95f, 1} : Color{0, 0, 0, 0};
  return value;
}

float GuiSystem::Slider(float value, float minValue, float maxValue, GuiOptions options) {
  const Rect r = Place(0, 16, true, options);
  Slot& s = NextSlot();
  Show(s, Visual::Slider, r, {}, _skin.box);
  const Rect screen = ToScreen(r);
  if ((s.drag->pressed || s.drag->dragDelta != Vec2(0)) && screen.width > 0) {
    // The value follows the pointer's position and not the drag distance, so a press jumps to that
    // spot: a slider from x 100 with width 200 and the pointer at 150 gives 0.25, which is 2.5 in
    // a range of 0 to 10.
    const float t = std::clamp((s.drag->pointer.x - screen.x) / screen.width, 0.0f, 1.0f);
    value = minValue + t * (maxValue - minValue);
  }
  s.drag->pressed = false;
  s.drag->dragDelta = Vec2(0);
  const float span = maxValue - minValue;
  // Only the thumb is clamped; without input the caller's value is returned as it came, even out
  // of range. An empty range puts the thumb at the start instead of dividing by zero.
  const float t = span != 0 ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float thumb = std::min(12.0f, r.width);
  auto& frt = static_cast<RectTransform&>(s.fill->GetTransform());
  // The thumb travels the width less its own, so it stays inside: width 200, thumb 12 and t 0.25
  // give 0.25 * 188 = 47.
  SetRect(frt, {t * (r.width - thumb), 0}, {thumb, r.height});
  s.fill->color = {0.75f, 0.75f, 0.8f, 1};
  return value;
}

// ---- the static face ----

namespace {
GuiSystem& Pass() {
  // Only looks the system up, so a call outside a pass throws even when no GUI exists yet.
  GuiSystem* gui = GuiSystem::Find(Engine::Get());
  if (!gui || !gui->InPass()) throw MisuseError("GUI: widgets are drawn only from a GUI pass (OnGui)");
  return *gui;
}
}  // namespace

// Does not go through Pass, so styles can be set outside OnGui.
GuiSkin& Gui::Skin() { return GuiSystem::Of(Engine::Get()).Skin(); }
void Gui::BeginArea(const Rect& r) { Pass().BeginGroup(false, nullptr, {}, true, r); }
// EndArea, EndHorizontal and EndVertical are the same call: each closes the innermost group,
// whichever Begin opened it.
void Gui::EndArea() { Pass().EndGroup(); }
void Gui::BeginHorizontal(const GuiStyle* style, GuiOptions options) { Pass().BeginGroup(true, style, options, false, {}); }
void Gui::EndHorizontal() { Pass().EndGroup(); }
void Gui::BeginVertical(const GuiStyle* style, GuiOptions options) { Pass().BeginGroup(false, style, options, false, {}); }
void Gui::EndVertical() { Pass().EndGroup(); }
Vec2 Gui::BeginScrollView(Vec2 scroll, GuiOptions options) { return Pass().BeginScroll(scroll, options); }
void Gui::EndScrollView() { Pass().EndScroll(); }
void Gui::Space(float pixels) { Pass().Space(pixels); }
void Gui::Box(std::string_view text, GuiOptions options) {
  GuiSystem& gui = Pass();
  gui.Box(text, gui.Skin().box, options);
}
void Gui::Box(std::string_view text, const GuiStyle& style, GuiOptions options) { Pass().Box(text, style, options); }
void Gui::Label(std::string_view text, GuiOptions options) {
  GuiSystem& gui = Pass();
  // Passes the skin's own label style by reference, which is how GuiSystem::Box recognises a
  // label.
  gui.Box(text, gui.Skin().label, options);
}
bool Gui::Button(std::string_view text, GuiOptions options) { return Pass().Button(text, options); }
bool Gui::TextField(std::string& text, GuiOptions options) { return Pass().TextField(text, options); }
bool Gui::Toggle(bool value, std::string_view text, GuiOptions options) { return Pass().Toggle(value, text, options); }
float Gui::HorizontalSlider(float value, float minValue, float maxValue, GuiOptions options) {
  return Pass().Slider(value, minValue, maxValue, options);
}
Rect Gui::LastRect() { return Pass().LastRect(); }

void GuiBehaviour::OnEnabled() {
  Engine& engine = Owner().GetEngine();
  // The drawer captures this component, so the connection must be dropped before the component
  // goes away; OnDisabled does that.
  _gui = GuiSystem::Of(engine).AddDrawer([this, &engine] { engine.RunHook(*this, "OnGui", [this] { OnGui(); }); });
}

void GuiBehaviour::OnDisabled() { _gui.Dispose(); }

}  // namespace platform::ui
