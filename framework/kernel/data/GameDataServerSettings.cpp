/*
 * Loads two settings assets into shared read-only records, with Describe naming the JSON key of
 * each member. Both Load methods answer a default record when the asset is absent or does not
 * load, so callers need no null check.
 */
#include "framework/kernel/data/GameDataServerSettings.h"

#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace framework {

void GameDataServerSettings::Describe(platform::serial::Fields<GameDataServerSettings>& f) {
  // The keys must match the asset's spelling: the first two carry a leading underscore and the
  // cipher members do not.
  f("_S3BucketURL", &GameDataServerSettings::S3BucketURL);
  f("_encryptedBundle", &GameDataServerSettings::encryptedBundle);
  f("cryptoKey", &GameDataServerSettings::cryptoKey);
  f("cryptoIV", &GameDataServerSettings::cryptoIV);
}

std::shared_ptr<const GameDataServerSettings> GameDataServerSettings::Load() {
  if (platform::Resources::Exists(ASSET))
    if (auto loaded = platform::Resources::Load<GameDataServerSettings>(ASSET)) return loaded;
  return std::make_shared<const GameDataServerSettings>();
}

void GameDataSettings::Describe(platform::serial::Fields<GameDataSettings>& f) {
  f("shippedBundleName", &GameDataSettings::shippedBundleName);
  f("shippedBundleCrc", &GameDataSettings::shippedBundleCrc);
}

std::shared_ptr<const GameDataSettings> GameDataSettings::Load() {
  if (platform::Resources::Exists(ASSET))
    if (auto loaded = platform::Resources::Load<GameDataSettings>(ASSET)) return loaded;
  return std::make_shared<const GameDataSettings>();
}

}  // namespace framework
