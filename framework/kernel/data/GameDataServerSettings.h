#pragma once
// The members of the server settings asset ("Settings/CoreServerSettings") that the
// game data reads: the content server's address, whether game-data bundles are
// encrypted, and the payload cipher's key and IV as Base64 texts. The keys are the
// asset's own, so the same file fills both; the values live only in the asset.
#include <memory>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

struct GameDataServerSettings {
  static constexpr const char* ASSET = "Settings/CoreServerSettings";
  static constexpr const char* ENCRYPTED_BUNDLE_URL_SUFFIX = "-v2";

  std::string S3BucketURL;     // base address of the content server
  bool encryptedBundle = false;
  std::string cryptoKey;       // Base64 of a 32-character text
  std::string cryptoIV;        // Base64 of a 16-character text

  static void Describe(platform::serial::Fields<GameDataServerSettings>& f);

  // The asset's values, or the defaults (nothing encrypted, no content server) without it.
  static std::shared_ptr<const GameDataServerSettings> Load();
};

// The game-data bundle shipped with the build ("Settings/GameDataSettings"): the static
// model starts from it before, or without, a login that names a bundle.
struct GameDataSettings {
  static constexpr const char* ASSET = "Settings/GameDataSettings";

  std::string shippedBundleName;
  std::string shippedBundleCrc;  // the MD5 of its plain text

  static void Describe(platform::serial::Fields<GameDataSettings>& f);
  static std::shared_ptr<const GameDataSettings> Load();
};

}  // namespace framework
