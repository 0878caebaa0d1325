#pragma once
// Content binds events to handlers: a list of (object, component type, operation,
// argument) entries that a button, an animation event or a trigger calls in order.
//
//   "onClick": [ { "target": "Panel/Play", "component": "MainMenu", "operation": "Play" } ]
//
// The handler is the component's OnEvent(operation, argument); an entry whose target is
// gone, or whose component does not answer, logs a warning and the others still run.
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Fwd.h"

namespace platform {

struct EventCall {
  Ref<SceneObject> target;
  std::string component;
  std::string operation;
  std::string argument;
  // The registry's entry for component, found at the first call.
  mutable const ComponentRegistry::Entry* componentType = nullptr;

  static void Describe(serial::Fields<EventCall>& f);
};

class EventBinding {
 public:
  std::vector<EventCall> calls;

  // Returns how many entries were handled. The entries run as they were when it was
  // called, whatever the handlers change; steady calls allocate nothing.
  int Invoke() const;
  bool Empty() const { return calls.empty(); }

  static void ReadJson(const serial::Json& in, EventBinding& out, serial::ReadContext& ctx);
  static void WriteJson(const EventBinding& in, serial::Json& out, serial::WriteContext& ctx);
};

}  // namespace platform
