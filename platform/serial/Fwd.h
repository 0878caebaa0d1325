#pragma once
// Forward declarations of platform/serial, light enough for any header: a record can
// declare `static void Describe(serial::Fields<T>&)` here and define it in its source
// beside an include of Serial.h, and a layer can specialise Converter for its own type
// without pulling the JSON library into everything that includes its header.
#include <nlohmann/json_fwd.hpp>

namespace platform::serial {

using Json = nlohmann::ordered_json;

class Result;
class ReadContext;
class WriteContext;

template <class T, class Enable = void>
struct Converter;

template <class T>
class Fields;

template <class T>
class Description;

namespace detail {
// Defined in Converter.h: write a value; read one (a null resets it); read into a fresh
// value and tell whether it read without error.
template <class T>
void WriteValue(const T& value, Json& out, WriteContext& context);
template <class T>
void ReadValue(const Json& in, T& value, ReadContext& context);
template <class T>
bool ReadFresh(const Json& in, T& fresh, ReadContext& context);
}  // namespace detail

}  // namespace platform::serial
