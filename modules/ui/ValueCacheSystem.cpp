/*
 * Keeps named totals in an optional map whose presence marks the time between Initialize and
 * Dispose. Reads outside that time quietly give 0, while changes are dropped with a warning.
 */
#include "modules/ui/ValueCacheSystem.h"

#include "platform/core/Log.h"

namespace modules::ui {

namespace {
void WarnUninitialized(const char* operation, std::string_view valueId) {
  platform::Log::Warning(std::string("#UI# ValueCacheSystem.") + operation + "(\"" + std::string(valueId) +
                         "\") before Initialize: ignored.");
}
}  // namespace

// Emplacing replaces a map that is already there, so a second call discards the totals.
void ValueCacheSystem::Initialize() { _cachedResourceValues.emplace(); }

void ValueCacheSystem::Dispose() { _cachedResourceValues.reset(); }

double ValueCacheSystem::GetValue(std::string_view valueId) const {
  if (!_cachedResourceValues) return 0;
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = _cachedResourceValues->find(valueId);
  return it == _cachedResourceValues->end() ? 0 : it->second;
}

void ValueCacheSystem::AddValue(std::string_view valueId, double value) {
  if (!_cachedResourceValues) return WarnUninitialized("AddValue", valueId);
  auto it = _cachedResourceValues->find(valueId);
  if (it != _cachedResourceValues->end()) it->second += value;
  else _cachedResourceValues->emplace(std::string(valueId), value);
}

void ValueCacheSystem::ReleaseValue(std::string_view valueId, double value) {
  if (!_cachedResourceValues) return WarnUninitialized("ReleaseValue", valueId);
  auto it = _cachedResourceValues->find(valueId);
  // The entry stays even when its total reaches zero or goes negative.
  if (it != _cachedResourceValues->end()) it->second -= value;
}

}  // namespace modules::ui
