#pragma once
// A map from id to shared, read-only record in the order the ids were first added, as
// the static game data holds its definitions. Population builds a new record for every
// id the text names and replaces the old one whole (a holder of the old record keeps
// it); ids the text does not name stay. A record's "$type" chooses among the types
// registered for T only; a record that does not read leaves its entry as it was.
#include <memory>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Serial.h"

namespace framework {

template <class T>
class RecordTable : public platform::OrderedMap<std::shared_ptr<const T>> {};

}  // namespace framework

template <class T>
struct platform::serial::Converter<framework::RecordTable<T>> {
  static void Write(const framework::RecordTable<T>& table, Json& out, WriteContext& context) {
    out = Json::object();
    JsonMembers& members = Members(out);
    members.reserve(table.size());
    for (const auto& [id, record] : table) {
      members.emplace_back(id, nullptr);
      detail::WritePointer<T>(record, members.back().second, context);
    }
  }
  static void Read(const Json& in, framework::RecordTable<T>& table, ReadContext& context) {
    if (!in.is_object()) {
      context.Error("expected object");
      return;
    }
    for (const auto& [id, item] : Members(in)) {
      auto scope = context.Enter(id);
      if (item.is_null()) {
        table.insert_or_assign(id, nullptr);
        continue;
      }
      std::shared_ptr<T> fresh;
      const std::size_t before = context.ErrorCount();
      detail::ReadPointer<T>(item, fresh, context);
      if (fresh && context.ErrorCount() == before) table.insert_or_assign(id, std::shared_ptr<const T>(std::move(fresh)));
    }
  }
};
