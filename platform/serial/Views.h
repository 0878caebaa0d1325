#pragma once
// Settings that live behind setters: they are read into a plain described view taken
// from the getters and applied together, then the directly described members follow.
// Views go first so that a setter's own notification (a slider clamping its value)
// cannot reach calls bound by the same settings.
//
//   struct RectView { Vec2 pivot; static void Describe(Fields<RectView>&);
//                     static RectView Of(const RectTransform&); void ApplyTo(RectTransform&) const; };
//   static void ReadJson(const Json& in, RectTransform& r, ReadContext& c) { ReadThroughView<RectView>(in, r, c); }
#include "platform/serial/Serial.h"

namespace platform::serial {

template <class View, class T>
void ReadThroughView(const Json& in, T& target, ReadContext& ctx) {
  if (!in.is_object()) {
    ctx.Error("expected object");
    return;
  }
  View view = View::Of(target);
  detail::ReadRecord(in, view, ctx);  // a key that fails keeps the current value
  view.ApplyTo(target);
  detail::ReadRecord(in, target, ctx);
}

template <class View, class T>
void WriteThroughView(const T& target, Json& out, WriteContext& ctx) {
  detail::WriteRecord(target, out, ctx);
  detail::WriteRecord(View::Of(target), out, ctx);
}

}  // namespace platform::serial
