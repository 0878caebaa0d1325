#pragma once
// One server variable: a name, its type as text and its value as text. First cut: the
// record, the text and picture getters; the other typed getters come with the rest of the
// server variables.
#include <string>

#include "platform/serial/Serial.h"

namespace framework {

struct GameVariableType {
  static constexpr const char* TYPE_LONG = "long";
  static constexpr const char* TYPE_STRING = "string";
  static constexpr const char* TYPE_DATETIME = "datetime";
  static constexpr const char* TYPE_FLOAT = "float";
  static constexpr const char* TYPE_IMAGE = "image";
};

class GameVariableModel {
 public:
  std::string Name;
  std::string Type;
  std::string Value;
  std::string _finalImage;  // the fetched picture of an "image" variable, not serialized; empty until fetched

  static void Describe(platform::serial::Fields<GameVariableModel>& f) {
    f("name", &GameVariableModel::Name);
    f("type", &GameVariableModel::Type);
    f("value", &GameVariableModel::Value);
  }

  // The value of a "string" variable; the default, with an error line, for another type.
  std::string GetAsString(const std::string& defaultValue) const;
  // The fetched picture (a sprite name) of an "image" variable; the default, with an
  // error line, for another type or while the picture has not arrived.
  std::string GetAsSprite(const std::string& defaultSprite) const;
  void SetFinalImage(std::string sprite) { _finalImage = std::move(sprite); }
};

}  // namespace framework
