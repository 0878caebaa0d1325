#pragma once
// The game-data bundle shipped with the build ("Settings/GameDataSettings"): the static
// model starts from it before, or without, a login that names a bundle.
#include <memory>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

class CoreServerSettings;

struct GameDataSettings {
  static constexpr const char* ASSET = "Settings/GameDataSettings";

  std::string shippedBundleName;
  std::string shippedBundleCrc;  // the MD5 of its plain text

  static void Describe(platform::serial::Fields<GameDataSettings>& f);
  // The asset's values, or no shipped bundle without it.
  static std::shared_ptr<const GameDataSettings> Load();
};

// The server settings asset when no container binds the settings (tests, tools); its
// defaults (nothing encrypted, no content server) without the asset.
std::shared_ptr<const CoreServerSettings> LoadServerSettings();

}  // namespace framework
