#include "framework/kernel/data/GameVariableModel.h"

#include "platform/core/Log.h"

namespace framework {

std::string GameVariableModel::GetAsString(const std::string& defaultValue) const {
  if (Type == GameVariableType::TYPE_STRING) return Value;
  platform::Log::Error("Trying to read " + Name + " as an string variable, it's of type " + Type +
                       ". Returning default value");
  return defaultValue;
}

std::string GameVariableModel::GetAsSprite(const std::string& defaultSprite) const {
  if (Type != GameVariableType::TYPE_IMAGE) {
    platform::Log::Error("Trying to read " + Name + " as an sprite variable, it's of type " + Type +
                         ". Returning default value");
    return defaultSprite;
  }
  if (_finalImage.empty()) {
    platform::Log::Error("Unable to download image for " + Name + ", returning provided default value.");
    return defaultSprite;
  }
  return _finalImage;
}

}  // namespace framework
