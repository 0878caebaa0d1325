/*
 * Keeps one pointer to the context in use and passes that context's object table, random streams
 * and preferences slot to the classes that reach them statically. While the pointer is null, a
 * process-wide context built on first use answers instead.
 */
#include "platform/engine/EngineContext.h"

#include <atomic>

#include "platform/system/Preferences.h"

namespace platform {
namespace {
EngineContext* g_currentContext = nullptr;

EngineContext& ProcessContext() {
  static EngineContext context;
  return context;
}
}  // namespace

size_t detail::NextInstanceIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

EngineContext::EngineContext() : _preferences(std::make_shared<MemoryPreferences>()) {}

EngineContext::~EngineContext() {
  // Destroying a context that is not installed leaves the installed one in place.
  if (g_currentContext == this) MakeCurrent(nullptr);
}

EngineContext& EngineContext::Current() { return g_currentContext ? *g_currentContext : ProcessContext(); }

void EngineContext::MakeCurrent(EngineContext* context) {
  g_currentContext = context;
  ObjectTable::SetCurrent(context ? &context->_objects : nullptr);
  Random::SetCurrent(context ? &context->_random : nullptr);
  Preferences::UseSlot(context ? &context->_preferences : nullptr);
}

}  // namespace platform
