/*
 * Keeps typed values in an in-memory map and decides which store Preferences hands out. Getters
 * look for one exact type and fall back to the default; setters go through Put, which raises the
 * changed flag only on a real difference. The current store sits in a slot: the one installed by
 * UseSlot, or else a process-wide one created on first use.
 */
#include "platform/system/Preferences.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Answers null both for a missing key and for a value of another type, so the getters need a
// single test for their default.
template <class T>
const T* Find(const MemoryPreferences::Values& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Borrowed, not owned: whoever installs a slot must keep it alive, and holding a store, until
// another slot or null replaces it.
std::shared_ptr<IPreferences>* g_slot = nullptr;

std::shared_ptr<IPreferences>& CurrentSlot() {
  static std::shared_ptr<IPreferences> process = std::make_shared<MemoryPreferences>();
  return g_slot ? *g_slot : process;
}

}  // namespace

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(_values, key);
  return value ? *value : std::string(defaultValue);
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const std::int32_t* value = Find<std::int32_t>(_values, key);
  return value ? *value : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(_values, key);
  return value ? *value : defaultValue;
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void MemoryPreferences::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  // Returning before Put keeps the previous value. A NaN would also differ from itself, so Put
  // would see a change each time it was set.
  if (!std::isfinite(value)) {
    Log::Error("Preferences: refused a non-finite float for key '" + std::string(key) + "'");
    return;
  }
  Put(key, value);
}

// Variants holding different types compare unequal, so setting the text "12" over the integer 12
// replaces both value and type. Setting an equal value leaves the flag alone.
void MemoryPreferences::Put(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
    _changed = true;
  } else if (it->second != value) {
    it->second = std::move(value);
    _changed = true;
  }
}

bool MemoryPreferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  _changed = true;
}

void MemoryPreferences::DeleteAll() {
  if (_values.empty()) return;
  _values.clear();
  _changed = true;
}

bool MemoryPreferences::Save() {
  _changed = false;
  return true;
}

IPreferences& Preferences::Current() { return *CurrentSlot(); }
std::shared_ptr<IPreferences> Preferences::CurrentShared() { return CurrentSlot(); }

void Preferences::SetCurrent(std::shared_ptr<IPreferences> store) {
  if (!store) throw MisuseError("Preferences::SetCurrent: the store must not be null");
  // Assigns into whichever slot is in use, so with an engine's slot installed the process-wide
  // store stays as it was.
  CurrentSlot() = std::move(store);
}

void Preferences::UseSlot(std::shared_ptr<IPreferences>* slot) {
  if (slot && !*slot) throw MisuseError("Preferences::UseSlot: the slot holds no store");
  g_slot = slot;
}

}  // namespace platform
