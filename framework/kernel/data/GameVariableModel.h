#pragma once
// One server variable: a name, its type as text and its value as text, read with a
// typed getter and a default of the caller's. The wrong type, a value that does not
// parse and a picture that did not arrive each answer the default with one error line,
// so a missing or broken variable never stops a feature.
#include <cstdint>
#include <string>

#include "framework/kernel/util/DateTime.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct GameVariableType {
  static constexpr const char* TYPE_LONG = "long";
  static constexpr const char* TYPE_STRING = "string";
  static constexpr const char* TYPE_DATETIME = "datetime";
  static constexpr const char* TYPE_FLOAT = "float";
  static constexpr const char* TYPE_IMAGE = "image";
};

struct GameVariableModel {
  std::string Name;
  std::string Type;
  std::string Value;  // for "image", the picture's path on the content server
  // The fetched picture of an "image" variable as a sprite name (the path of its PNG
  // copy), not serialized; empty until fetched.
  std::string _finalImage;

  static void Describe(platform::serial::Fields<GameVariableModel>& f);

  // "long": a 64-bit integer with an optional sign and surrounding white space.
  int64_t GetAsLong(int64_t defaultValue) const;
  std::string GetAsString(const std::string& defaultValue) const;
  // "datetime": exactly "yyyy-MM-dd HH:mm" with a 24-hour hour, unspecified kind.
  DateTime GetAsDateTime(const DateTime& defaultValue) const;
  // "float": invariant digits with white space around, a sign, one decimal point,
  // thousands separators in the whole part and an exponent.
  double GetAsDouble(double defaultValue) const;
  // "image": the fetched picture's sprite name, or the default while there is none.
  std::string GetAsSprite(const std::string& defaultSprite) const;
  void SetFinalImage(std::string sprite) { _finalImage = std::move(sprite); }
};

}  // namespace framework
