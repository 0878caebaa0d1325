#pragma once
// A dropdown: a caption showing the selected option; a click opens a list of the options
// above everything else in its root canvas, with a full-screen blocker behind it. A click
// on an option selects it (onValueChanged gets the new index when it changed) and closes
// the list; a click on the blocker closes it unchanged. The value is -1 only while there
// are no options.
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    static void Describe(serial::Fields<OptionData>& f);
  };

  Ref<Text> captionText;
  float itemHeight = 60;  // of each row of the open list
  int fontSize = 28;
  UiEvent<int> onValueChanged;
  static void Describe(serial::Fields<Dropdown>& f);
  // options and value go through their setters (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Dropdown& c, serial::ReadContext& ctx);
  static void WriteJson(const Dropdown& c, serial::Json& out, serial::WriteContext& ctx);

  const std::vector<OptionData>& Options() const { return _options; }
  void AddOptions(const std::vector<std::string>& texts);
  void SetOptions(std::vector<OptionData> options);
  void ClearOptions();
  int Value() const { return _value; }
  // Clamped into the options; notifies only on a change.
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  // The selected option's text; empty without options.
  std::string SelectedText() const;
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return _list.Get() != nullptr; }
  // The open list's option rows, in option order (empty while closed).
  const std::vector<Ref<SceneObject>>& Items() const { return _items; }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class DropdownItem;
  void Set(int index, bool notify);
  void OnItemClicked(int index);

  std::vector<OptionData> _options;
  int _value = -1;
  Ref<SceneObject> _list;  // the blocker, holding the list
  std::vector<Ref<SceneObject>> _items;
};

}  // namespace platform::ui
