#pragma once
// Merges of server replies into maps of shared records that other services hold: an id
// already present is filled in place, so its record stays the same object (and its
// subscribers with it); a new id is added; nothing is removed.
//
// Filling in place follows the server's rule for a partial record: a member the reply
// carries takes its value, a text, list or nested record it leaves out or sends as null
// keeps its value, and a number or flag it leaves out takes the record type's default.
// A record that does not read stops the merge there; what was merged before stays.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Serial.h"

namespace framework {

namespace detail {

// The members of T whose default value is written as a number or a flag, with that value.
template <class T>
const platform::serial::Json& ScalarDefaults() {
  static const platform::serial::Json defaults = [] {
    platform::serial::Json written = platform::serial::Write(T{});
    platform::serial::Json scalars = platform::serial::Json::object();
    if (written.is_object())
      for (auto& [key, value] : platform::serial::Members(written))
        if (value.is_number() || value.is_boolean()) platform::serial::AppendMember(scalars, key, value);
    return scalars;
  }();
  return defaults;
}

// The reply's record as it fills an existing one: its non-null members, then the
// defaults of the numbers and flags it does not carry.
template <class T>
platform::serial::Json PartialRecord(const platform::serial::Json& item) {
  platform::serial::Json patch = platform::serial::Json::object();
  for (const auto& [key, value] : platform::serial::Members(item))
    if (!value.is_null()) platform::serial::AppendMember(patch, key, value);
  for (const auto& [key, value] : platform::serial::Members(ScalarDefaults<T>()))
    if (!platform::serial::FindMember(item, key)) platform::serial::AppendMember(patch, key, value);
  return patch;
}

}  // namespace detail

namespace detail {

// Walks a reply's map (id -> record object) in its order, skipping null records, and
// stops at the first record that `merge` could not read.
template <class Merge>
void ForEachReplyRecord(const platform::serial::Json& in, platform::serial::ReadContext& context, Merge merge) {
  namespace serial = platform::serial;
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  for (const auto& [id, item] : serial::Members(in)) {
    if (item.is_null()) continue;  // nothing to take: the record, or its absence, stays
    auto scope = context.Enter(id);
    if (!item.is_object()) {
      context.Error("expected object");
      return;
    }
    const std::size_t before = context.ErrorCount();
    merge(id, item, before);
    if (context.ErrorCount() != before) return;
  }
}

}  // namespace detail

// Merges the JSON object `in` (id -> record) into `map`.
template <class T>
void MergeRecords(const platform::serial::Json& in, platform::OrderedMap<std::shared_ptr<T>>& map,
                  platform::serial::ReadContext& context) {
  namespace serial = platform::serial;
  detail::ForEachReplyRecord(in, context, [&](const std::string& id, const serial::Json& item, std::size_t before) {
    auto existing = map.find(id);
    if (existing != map.end() && existing->second) {
      serial::detail::ReadPointer<T>(detail::PartialRecord<T>(item), existing->second, context);
      return;
    }
    std::shared_ptr<T> fresh;
    serial::detail::ReadPointer<T>(item, fresh, context);
    if (fresh && context.ErrorCount() == before) map.insert_or_assign(id, std::move(fresh));
  });
}

// The same for records held by value (server variables): present members fill, members
// the reply leaves out or sends as null keep their values.
template <class V>
void MergeValues(const platform::serial::Json& in, platform::OrderedMap<V>& map, platform::serial::ReadContext& context) {
  namespace serial = platform::serial;
  detail::ForEachReplyRecord(in, context, [&](const std::string& id, const serial::Json& item, std::size_t before) {
    auto existing = map.find(id);
    if (existing != map.end()) {
      serial::Json patch = serial::Json::object();
      for (const auto& [key, value] : serial::Members(item))
        if (!value.is_null()) serial::AppendMember(patch, key, value);
      serial::detail::ReadRecord(patch, existing->second, context);
      return;
    }
    V fresh{};
    serial::detail::ReadRecord(item, fresh, context);
    if (context.ErrorCount() == before) map.insert_or_assign(id, std::move(fresh));
  });
}

// A whole map read anew, replacing `map` only when every record read.
template <class T>
void ReplaceRecords(const platform::serial::Json& in, platform::OrderedMap<std::shared_ptr<T>>& map,
                    platform::serial::ReadContext& context) {
  platform::OrderedMap<std::shared_ptr<T>> fresh;
  if (platform::serial::detail::ReadFresh(in, fresh, context)) map = std::move(fresh);
}

}  // namespace framework
