/*
 * Signs text as the MD5 hex of the text followed by the settings' salt, and checks a signature by
 * recomputing it.
 */
#include "framework/server/CallSecuritySigner.h"

#include <string>

#include "platform/crypto/Crypto.h"

namespace framework {

std::string CallSecuritySigner::Sign(std::string_view sourceString) {
  static const std::string noSalt;
  // Null settings give an empty salt, so Sign then equals Md5 of the same text.
  const std::string& salt = serverSettings ? serverSettings->serverHash() : noSalt;
  std::string text;
  text.reserve(sourceString.size() + salt.size());
  text.append(sourceString).append(salt);
  return platform::crypto::Md5Hex(text);
}

bool CallSecuritySigner::Check(std::string_view sourceString, std::string_view sign) {
  return Sign(sourceString) == sign;
}

std::string CallSecuritySigner::Md5(std::string_view sourceString) { return platform::crypto::Md5Hex(sourceString); }

}  // namespace framework
