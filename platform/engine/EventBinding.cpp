#include "platform/engine/EventBinding.h"

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"

namespace platform {

void EventCall::Describe(serial::Fields<EventCall>& f) {
  f("target", &EventCall::target);
  f("component", &EventCall::component);
  f("operation", &EventCall::operation);
  f("argument", &EventCall::argument);
}

int EventBinding::Invoke() const {
  int handled = 0;
  // Copy: a handler may change the binding it was called from.
  std::vector<EventCall> snapshot = calls;
  for (const EventCall& call : snapshot) {
    SceneObject* target = call.target.Get();
    if (!target) {
      Log::Warning("event '" + call.operation + "': its target is gone");
      continue;
    }
    bool ok = false;
    if (call.component.empty()) {
      for (auto& c : target->Components())
        if (c->OnEvent(call.operation, call.argument)) {
          ok = true;
          break;
        }
    } else if (Component* c = ComponentRegistry::FindOn(*target, call.component)) {
      ok = c->OnEvent(call.operation, call.argument);
    }
    if (ok) ++handled;
    else Log::Warning("event '" + call.operation + "' not handled by " + call.component + " on '" + target->Path() + "'");
  }
  return handled;
}

void EventBinding::ReadJson(const serial::Json& in, EventBinding& out, serial::ReadContext& ctx) {
  serial::Converter<std::vector<EventCall>>::Read(in, out.calls, ctx);
}

void EventBinding::WriteJson(const EventBinding& in, serial::Json& out, serial::WriteContext& ctx) {
  serial::Converter<std::vector<EventCall>>::Write(in.calls, out, ctx);
}

}  // namespace platform
