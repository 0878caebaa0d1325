/*
 * Loads the shipped bundle's settings and the server settings from their assets. Each loader falls
 * back to a default-constructed record, so the result is not null.
 */
#include "framework/kernel/data/GameDataSettings.h"

#include "framework/server/CoreServerSettings.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace framework {

void GameDataSettings::Describe(platform::serial::Fields<GameDataSettings>& f) {
  f("shippedBundleName", &GameDataSettings::shippedBundleName);
  f("shippedBundleCrc", &GameDataSettings::shippedBundleCrc);
}

std::shared_ptr<const GameDataSettings> GameDataSettings::Load() {
  if (platform::Resources::Exists(ASSET))
    if (auto loaded = platform::Resources::Load<GameDataSettings>(ASSET)) return loaded;
  return std::make_shared<const GameDataSettings>();
}

// Each call asks for the asset again and keeps no copy here, so a caller that needs one stable
// instance should hold on to the returned pointer.
std::shared_ptr<const CoreServerSettings> LoadServerSettings() {
  static constexpr const char* ASSET = "Settings/CoreServerSettings";
  if (platform::Resources::Exists(ASSET))
    if (auto loaded = platform::Resources::Load<CoreServerSettings>(ASSET)) return loaded;
  return std::make_shared<const CoreServerSettings>();
}

}  // namespace framework
