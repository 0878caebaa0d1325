#pragma once
// Records and JSON: the one header to include.
//
//   serial::Json j = serial::Write(model);
//   std::string s = serial::WriteText(model);            // compact; WriteText(model, 2) indents
//   serial::Result r = serial::Populate(model, j);       // fills the existing object in place
//   serial::Result r2 = serial::PopulateText(model, text);
//
// Population: present members replace, absent members keep their value, nested records
// and maps are filled entry by entry, vectors are replaced, unknown members are ignored,
// a member of the wrong JSON type is recorded in the Result with its path and the other
// members still fill. A malformed text leaves the object untouched and is reported with
// its line and column.
//
// Types out of the box: bool, integers (range-checked, no float into an integer), float
// (written so it reads back exactly), double, std::string, enums (EnumNames.h),
// std::vector, std::map and std::unordered_map with string, integer or enum keys, OrderedMap,
// std::optional, std::unique_ptr and std::shared_ptr (TypeRegistry.h for polymorphic
// bases), described records (Fields.h), Json itself, and the maths types
// (MathConverters.h). Other types: specialise Converter (Converter.h).
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/Context.h"
#include "platform/serial/Converter.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fields.h"
#include "platform/serial/Json.h"
#include "platform/serial/MathConverters.h"
#include "platform/serial/TypeRegistry.h"

namespace platform::serial {

// The JSON text of a value: invariant (no locale), UTF-8, invalid sequences replaced.
// indent < 0 writes compactly.
std::string ToText(const Json& value, int indent = -1);

template <class T>
Json Write(const T& value, WriteContext& context) {
  Json out;
  Converter<T>::Write(value, out, context);
  return out;
}

template <class T>
Json Write(const T& value) {
  WriteContext context;
  return Write(value, context);
}

template <class T>
std::string WriteText(const T& value, int indent = -1) {
  return ToText(Write(value), indent);
}

namespace detail {
inline Result ErrorsSince(const ReadContext& context, std::size_t before) {
  const auto& errors = context.Errors();
  return Result(std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end()));
}
}  // namespace detail

// Populates `target` from `in`; the result holds the errors recorded during this call.
template <class T>
Result Populate(T& target, const Json& in, ReadContext& context) {
  const std::size_t before = context.ErrorCount();
  Converter<T>::Read(in, target, context);
  return detail::ErrorsSince(context, before);
}

template <class T>
Result Populate(T& target, const Json& in) {
  ReadContext context;
  return Populate(target, in, context);
}

// Parses `text` in linear time and populates `target`; a malformed text leaves `target`
// untouched and the result gives the line and column.
template <class T>
Result PopulateText(T& target, std::string_view text, ReadContext& context) {
  Json parsed;
  Result result = ParseText(text, parsed);
  if (!result.ok()) {
    for (const std::string& error : result.Errors()) context.Error(error);
    return result;
  }
  return Populate(target, parsed, context);
}

template <class T>
Result PopulateText(T& target, std::string_view text) {
  ReadContext context;
  return PopulateText(target, text, context);
}

}  // namespace platform::serial
