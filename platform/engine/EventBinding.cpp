/*
 * Runs a list of event calls against live objects, and reads and writes that list as JSON. Invoke
 * first refreshes the component types and copies every entry into a per-thread buffer for its
 * nesting depth, then dispatches from the copy alone. The JSON form is the bare array of calls,
 * with no object around it.
 */
#include "platform/engine/EventBinding.h"

#include <deque>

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

namespace {
// The lists being invoked, copied (a handler may change the binding it was called from)
// into one buffer per nesting depth whose entries keep the capacity of their strings.
thread_local std::deque<std::vector<EventCall>> t_snapshots;
thread_local size_t t_depth = 0;
constexpr size_t NAME_ROOM = 63;

struct Nested {
  Nested() { ++t_depth; }
  ~Nested() { --t_depth; }
};
}  // namespace

int EventBinding::Invoke() const {
  // Depth rises by one per nested Invoke, so at most one buffer is missing here. Adding at the end
  // of a deque keeps the references held by outer calls valid, which a vector would not.
  if (t_snapshots.size() <= t_depth) t_snapshots.emplace_back();
  std::vector<EventCall>& snapshot = t_snapshots[t_depth];
  const size_t count = calls.size();
  if (snapshot.size() < count) {
    const size_t from = snapshot.size();
    snapshot.resize(count);
    // Room for the usual names, so the first call of another binding allocates nothing.
    for (size_t i = from; i < count; ++i) {
      snapshot[i].component.reserve(NAME_ROOM);
      snapshot[i].operation.reserve(NAME_ROOM);
      snapshot[i].argument.reserve(NAME_ROOM);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const EventCall& call = calls[i];
    // A changed component name no longer matches the cached entry and is looked up again. The
    // result goes into the original call, so later invocations reuse it.
    if (!call.component.empty() && (!call.componentType || call.componentType->name != call.component))
      call.componentType = ComponentRegistry::Find(call.component);
    snapshot[i] = call;
  }
  // From here a handler that calls Invoke gets the next buffer; the destructor lowers the depth
  // even when a handler throws.
  Nested nested;
  int handled = 0;
  for (size_t i = 0; i < count; ++i) {
    const EventCall& call = snapshot[i];
    SceneObject* target = call.target.Get();
    if (!target) {
      Log::Warning("event '" + call.operation + "': its target is gone");
      continue;
    }
    bool ok = false;
    // Without a component name, the components are asked in order until one accepts.
    if (call.component.empty()) {
      for (auto& c : target->Components())
        if (c->OnEvent(call.operation, call.argument)) {
          ok = true;
          break;
        }
    } else if (Component* c = call.componentType ? ComponentRegistry::FindOn(*target, *call.componentType) : nullptr) {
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
