#pragma once
// Loads a JSON array of described records all or nothing: the whole text is parsed and
// every element checked before anything is handed back, so a broken text changes nothing.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/serial/Serial.h"

namespace framework::morvane {

// Fills `out` with one new record per element of the array in `text`, or leaves it
// untouched and answers every error (the reader's, an element that is not an object, a
// member of the wrong type) with its path.
template <class T>
platform::serial::Result ReadRecordArray(std::string_view text, std::vector<std::shared_ptr<T>>& out) {
  namespace serial = platform::serial;
  serial::Json parsed;
  serial::Result result = serial::ParseText(text, parsed);
  if (!result.ok()) return result;
  if (!parsed.is_array()) return serial::Result({"expected an array of records"});

  const auto& items = parsed.get_ref<const serial::Json::array_t&>();
  std::vector<std::shared_ptr<T>> records;
  records.reserve(items.size());
  serial::ReadContext context;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto scope = context.Enter(i);
    auto record = std::make_shared<T>();
    (void)serial::Populate(*record, items[i], context);
    records.push_back(std::move(record));
  }
  if (context.ErrorCount() != 0) return serial::Result(context.Errors());
  out = std::move(records);
  return result;
}

}  // namespace framework::morvane
