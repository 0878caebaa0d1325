/*
 * Builds the open list out of plain scene objects and takes it down again. Show creates a blocker
 * under the root canvas, a list under the blocker and a row per option; DropdownItem components on
 * the blocker and the rows pass left clicks back to OnItemClicked, which closes the list and
 * selects. Changes to the options or the value run through Set, which keeps the index in range and
 * the caption current. The blocker held in _list is what marks the dropdown as open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {

// A row of the open list, or the blocker behind it (index -1).
class DropdownItem : public UIBehaviour, public IPointerClickHandler {
 public:
  Ref<Dropdown> owner;
  int index = -1;
  void OnPointerClick(PointerEventData& eventData) override {
    if (eventData.button != InputButton::Left) return;
    if (Dropdown* d = owner.Get()) d->OnItemClicked(index);
  }
};

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) _options.push_back({t});
  // From empty, the old value -1 clamps to 0, so the first option added becomes selected without
  // onValueChanged firing.
  Set(_value, false);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  _options = std::move(options);
  Set(_value, false);
}

void Dropdown::ClearOptions() {
  _options.clear();
  Set(-1, false);
}

std::string Dropdown::SelectedText() const {
  return _value >= 0 && _value < static_cast<int>(_options.size()) ? _options[_value].text : std::string();
}

void Dropdown::Set(int index, bool notify) {
  const int count = static_cast<int>(_options.size());
  // With 3 options, 7 becomes 2 and -4 becomes 0. The empty case is split off because std::clamp
  // needs an upper bound not below the lower one.
  const int clamped = count == 0 ? -1 : std::clamp(index, 0, count - 1);
  const bool changed = clamped != _value;
  _value = clamped;
  // Runs even when the index stays the same, since new options can put other text there, and
  // before listeners are called.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) caption->SetText(SelectedText());
}

void Dropdown::OnEnabled() {
  Selectable::OnEnabled();
  RefreshShownValue();
}

void Dropdown::OnDisabled() {
  Hide();
  Selectable::OnDisabled();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndEnabled()) return;
  RectTransform* own = GetRectTransform();
  Graphic* anyGraphic = Owner().GetComponent<Graphic>();
  Canvas* canvas = anyGraphic ? anyGraphic->GetCanvas() : GetComponentInParent<Canvas>();
  if (!own || !canvas) return;
  canvas = canvas->RootCanvas();
  Engine& engine = Owner().GetEngine();
  Transform& root = canvas->GetTransform();

  // The blocker covers the whole canvas as its last child, so it and the list draw on top.
  SceneObject& blocker = engine.CreateObject("Dropdown Blocker", &root);
  blocker.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  blocker.AddComponent<Image>().color = Color{0, 0, 0, 0};
  DropdownItem& shield = blocker.AddComponent<DropdownItem>();
  shield.owner = this;

  // The list hangs under the dropdown's rect, as wide as it.
  Vec3 corners[4];
  own->GetWorldCorners(corners);
  const Vec3 bottomLeft = root.InverseTransformPoint(corners[0]);
  const Vec3 bottomRight = root.InverseTransformPoint(corners[3]);
  const Rect canvasRect = static_cast<RectTransform&>(root).rect();
  const float height = itemHeight * static_cast<float>(_options.size());
  SceneObject& list = engine.CreateObject("Dropdown List", &blocker.GetTransform());
  // The list is anchored to the blocker's lower left corner, so the canvas rect's origin is
  // subtracted: with a rect x of -540, a dropdown corner at -200 gives 340. The pivot (0, 1) hangs
  // the list down from that point.
  list.AddComponent<RectTransform>().SetLayout(
      Vec2(0), Vec2(0), Vec2(0, 1),
      {bottomLeft.x - canvasRect.x, bottomLeft.y - canvasRect.y}, {bottomRight.x - bottomLeft.x, height});
  list.AddComponent<Image>();

  _items.clear();
  for (size_t i = 0; i < _options.size(); ++i) {
    SceneObject& row = engine.CreateObject("Item " + std::to_string(i), &list.GetTransform());
    // With itemHeight 60, row 2 starts 120 below the list's top.
    row.AddComponent<RectTransform>().SetLayout(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1),
                                                {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
    Image& back = row.AddComponent<Image>();
    if (static_cast<int>(i) == _value) back.color = colors.highlightedColor;
    DropdownItem& item = row.AddComponent<DropdownItem>();
    item.owner = this;
    item.index = static_cast<int>(i);
    SceneObject& label = engine.CreateObject("Label", &row.GetTransform());
    label.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    Text& text = label.AddComponent<Text>();
    text.raycastTarget = false;
    text.color = Color{0, 0, 0, 1};
    text.alignment = TextAnchor::MiddleLeft;
    text.SetFontSize(fontSize);
    text.SetText(_options[i].text);
    _items.emplace_back(&row);
  }
  _list = &blocker;
}

void Dropdown::Hide() {
  _items.clear();
  // Takes the list and its rows along, as they are the blocker's descendants.
  if (SceneObject* list = _list.Get()) Owner().GetEngine().Destroy(*list);
  _list = nullptr;
}

void Dropdown::OnItemClicked(int index) {
  Hide();
  // Closing first lets onValueChanged listeners see a collapsed dropdown; the blocker's -1 ends
  // here.
  if (index >= 0) SetValue(index);
}

}  // namespace platform::ui
