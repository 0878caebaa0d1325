#pragma once
// Makes the UI components creatable from content under their type names ("RectTransform",
// "Canvas", "Button", "VerticalLayoutGroup", "PointerInputModule", ...). Settings keys are
// the settings' names as in code ("anchorMin", "sizeDelta", "renderMode": "WorldSpace",
// "referenceResolution", "targetGraphic": "Icon", "onClick": [calls], "padding":
// {"left", "right", "top", "bottom"}, "childAlignment": "MiddleCenter", ...). Settings
// behind setters go through them; a RectTransform applies its layout once.
//
// UI objects that other settings name as rects ("fillRect", "content") need a
// "RectTransform" of their own in content: the one a UI component adds for itself comes
// after the settings are read.
#include "platform/serial/Serial.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

void RegisterUiComponents();

}  // namespace platform::ui

// A UI event in content is its bound calls ("onClick": [{"target", "component",
// "operation", "argument"}]); listeners added by code are not content.
template <class... Args>
struct platform::serial::Converter<platform::ui::UiEvent<Args...>> {
  static void Write(const platform::ui::UiEvent<Args...>& event, Json& out, WriteContext& ctx) {
    platform::EventBinding::WriteJson(event.binding, out, ctx);
  }
  static void Read(const Json& in, platform::ui::UiEvent<Args...>& event, ReadContext& ctx) {
    platform::EventBinding::ReadJson(in, event.binding, ctx);
  }
  static void Reset(platform::ui::UiEvent<Args...>& event) { event.binding.calls.clear(); }
};
