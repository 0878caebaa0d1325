#pragma once
// Member by member reading of one JSON object, for the hand-written readers of saved and
// shipped files. Each member goes through its type's converter, so its type and range are
// checked; nothing throws, and every member that does not fit is noted by name, so the
// caller can keep what did read and say which file and member failed.
//
//   MemberReader entry(json);
//   entry.Read("id", product.id);                     // absent or null: left as it is
//   const auto when = entry.Get("purchaseDate", int64_t{0});
//   if (!entry.Ok()) KeepAside(..., entry.Problems());
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial/Serial.h"

namespace platform::serial {

class MemberReader {
 public:
  // Not an object: noted as a problem; every member then reads as absent.
  explicit MemberReader(const Json& object) : _object(object) {
    if (!object.is_object()) _context.Error(std::string("expected object, got ") + object.type_name());
  }

  bool Has(std::string_view key) const {
    const Json* member = FindMember(_object, key);
    return member && !member->is_null();
  }

  // Reads the member into `value`. Absent or null leaves `value` as it is and answers
  // true; a member that does not fit leaves it too, is noted and answers false.
  template <class T>
  bool Read(std::string_view key, T& value) {
    const Json* member = FindMember(_object, key);
    if (!member || member->is_null()) return true;
    auto scope = _context.Enter(key);
    T fresh = value;
    if (!detail::ReadFresh(*member, fresh, _context)) return false;
    value = std::move(fresh);
    return true;
  }

  // The same within [low, high]: a value outside is noted and `value` kept.
  template <class T>
  bool ReadInRange(std::string_view key, T& value, T low, T high) {
    T fresh = value;
    if (!Read(key, fresh)) return false;
    if (fresh < low || fresh > high) {
      auto scope = _context.Enter(key);
      _context.Error("out of range [" + Text(low) + ", " + Text(high) + "]");
      return false;
    }
    value = std::move(fresh);
    return true;
  }

  // The member, or `fallback` when it is absent, null or does not fit (noted then).
  template <class T>
  T Get(std::string_view key, T fallback) {
    Read(key, fallback);
    return fallback;
  }
  std::string Get(std::string_view key, const char* fallback) { return Get(key, std::string(fallback)); }

  // The member when it is present and fits.
  template <class T>
  std::optional<T> Find(std::string_view key) {
    if (!Has(key)) return std::nullopt;
    T value{};
    if (!Read(key, value)) return std::nullopt;
    return value;
  }

  // Notes a problem of the caller's own about a member ("unknown type").
  void Fail(std::string_view key, std::string_view why) {
    auto scope = _context.Enter(key);
    _context.Error(why);
  }

  bool Ok() const { return _context.ErrorCount() == 0; }
  // "transactionId: expected string; badge: number 3000000000 out of range"; empty when Ok.
  std::string Problems() const { return Result(_context.Errors()).error(); }

 private:
  template <class T>
  static std::string Text(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) return ToText(Json(value));
    else return std::string(value);
  }

  const Json& _object;
  ReadContext _context;
};

}  // namespace platform::serial
