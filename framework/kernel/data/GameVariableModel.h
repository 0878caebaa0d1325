#pragma once
// One server variable: a name, its type as text and its value as text, read with a
// typed getter and a default of the caller's. The wrong type, a value that does not
// parse and a picture that did not arrive each answer the default with one error line,
// so a missing or broken variable never stops a feature.
#include <cstdint>
#include <memory>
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

// The picture of an "image" variable: a PNG, on disk when it could be kept there.
struct GameVariableSprite {
  std::string file;       // the copy in the persistent data folder; empty when kept in memory only
  std::string png;        // the bytes when kept in memory only
  int32_t width = 0;      // pixels
  int32_t height = 0;
  float pivotX = 0.5f;    // the sprite's pivot: the picture's centre
  float pivotY = 0.5f;
};

using GameVariableSpritePtr = std::shared_ptr<const GameVariableSprite>;

struct GameVariableModel {
  std::string Name;
  std::string Type;
  std::string Value;  // for "image", the picture's path on the content server
  GameVariableSpritePtr _finalImage;  // not serialized; none until fetched

  static void Describe(platform::serial::Fields<GameVariableModel>& f);

  // "long": a 64-bit integer with an optional sign and surrounding white space.
  int64_t GetAsLong(int64_t defaultValue) const;
  std::string GetAsString(const std::string& defaultValue) const;
  // "datetime": exactly "yyyy-MM-dd HH:mm" with a 24-hour hour, unspecified kind.
  DateTime GetAsDateTime(const DateTime& defaultValue) const;
  // "float": invariant digits with white space around, a sign, one decimal point,
  // thousands separators in the whole part and an exponent.
  double GetAsDouble(double defaultValue) const;
  // "image": the fetched picture, or the default while there is none.
  GameVariableSpritePtr GetAsSprite(const GameVariableSpritePtr& defaultValue) const;
  void SetFinalImage(GameVariableSpritePtr sprite) { _finalImage = std::move(sprite); }
};

}  // namespace framework
