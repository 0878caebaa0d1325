#pragma once
// The preferences store: small typed values by key, read by game code through one entry
// that answers the current engine's store (a process-wide one when no engine is current).
// Not synchronised: use it from the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  // A key that is missing or holds another type answers the default.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  // Non-finite values cannot be stored (the file could not hold them): logged, ignored.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes the values durable. Cheap when nothing changed; false when they could not
  // be written (logged).
  virtual bool Save() = 0;
};

// Values kept in memory only; Save does nothing. The base of the file-backed store.
class MemoryPreferences : public IPreferences {
 public:
  using Value = std::variant<std::string, std::int32_t, float>;
  using Values = std::map<std::string, Value, std::less<>>;

  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;

  const Values& All() const { return _values; }

 protected:
  // Set when a value changes, so a store that writes can skip writes that change nothing.
  bool Changed() const { return _changed; }
  void ClearChanged() { _changed = false; }
  void MarkChanged() { _changed = true; }
  Values& MutableValues() { return _values; }

 private:
  void Put(std::string_view key, Value value);

  Values _values;
  bool _changed = false;
};

class Preferences {
 public:
  // The store game code reads; a MemoryPreferences until the host sets another.
  // Replace it at start-up or in test set-up, not while references to it are held.
  static IPreferences& Current();
  static std::shared_ptr<IPreferences> CurrentShared();
  // Throws MisuseError for a null store.
  static void SetCurrent(std::shared_ptr<IPreferences> store);

  // Where the store is kept: an engine installs a slot of its own while it is current;
  // null installs the process-wide slot again. A non-null slot must hold a store.
  static void UseSlot(std::shared_ptr<IPreferences>* slot);
};

}  // namespace platform
