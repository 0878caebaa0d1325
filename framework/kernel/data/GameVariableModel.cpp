#include "framework/kernel/data/GameVariableModel.h"

#include "platform/core/Log.h"

namespace framework {

std::string GameVariableModel::GetAsString(const std::string& defaultValue) const {
  if (Type == GameVariableType::TYPE_STRING) return Value;
  platform::Log::Error("Trying to read " + Name + " as an string variable, it's of type " + Type +
                       ". Returning default value");
  return defaultValue;
}

}  // namespace framework
