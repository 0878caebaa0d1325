/*
 * Turns the stored settings into what a request needs: an address, the deciphered signing salt,
 * and the payload's key and IV. Describe ties member names to fields for the serializer, and
 * PopulateRunConfig uses the same names to lay a run's values over the authored ones. Of the
 * derived values only the salt is cached. The address, key and IV are worked out on each call and
 * follow a changed field at once, while a salt already cached stays until ClearDecryptedData.
 */
#include "framework/server/CoreServerSettings.h"

#include <algorithm>
#include <iterator>

#include "framework/server/StringCipher.h"
#include "platform/crypto/Crypto.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

// The length counts decoded bytes, so 32 means 44 Base64 characters with padding. The error text
// carries only the label in what, never the value.
std::string AsciiBytes(std::string_view base64, size_t length, const char* what) {
  std::string bytes;
  if (!platform::crypto::TryBase64Decode(base64, bytes) || bytes.size() != length)
    throw platform::crypto::CryptoError(std::string("the payload ") + what + " is not Base64 of " +
                                        std::to_string(length) + " characters");
  // Where char is signed, byte 0x80 would read as -128 and pass the comparison without the cast.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80)
      throw platform::crypto::CryptoError(std::string("the payload ") + what + " is not ASCII text");
  return bytes;
}

}  // namespace

void CoreServerSettings::Describe(platform::serial::Fields<CoreServerSettings>& f) {
  using platform::serial::EnumAsName;
  f("serverList", &CoreServerSettings::serverList);
  f("_selectedServer", &CoreServerSettings::_selectedServer, EnumAsName);
  f("_productionServer", &CoreServerSettings::_productionServer, EnumAsName);
  f("_S3BucketURL", &CoreServerSettings::_S3BucketURL);
  f("_entryPoint", &CoreServerSettings::_entryPoint);
  f("_serverHash", &CoreServerSettings::_serverHash);
  f("_forceLoadFromLogin", &CoreServerSettings::_forceLoadFromLogin);
  f("_encryptedBundle", &CoreServerSettings::_encryptedBundle);
  f("_encryptedCalls", &CoreServerSettings::_encryptedCalls);
  f("_abtest_user_test_phase", &CoreServerSettings::_abtest_user_test_phase);
  f("_abtest_forcetestname", &CoreServerSettings::_abtest_forcetestname);
  f("_isCoreDebug", &CoreServerSettings::_isCoreDebug);
  f("_forceUserId", &CoreServerSettings::_forceUserId);
  f("_forceRegister", &CoreServerSettings::_forceRegister);
  f("_avoidSocialLinking", &CoreServerSettings::_avoidSocialLinking);
  f("_userId", &CoreServerSettings::_userId);
  f("_session", &CoreServerSettings::_session);
  f("cryptoKey", &CoreServerSettings::cryptoKey);
  f("cryptoIV", &CoreServerSettings::cryptoIV);
  f("_passPhrase", &CoreServerSettings::_passPhrase);
  f("_requestTimeLimit", &CoreServerSettings::_requestTimeLimit);
}

bool CoreServerSettings::IsDevelopmentBuild() { return platform::Application::IsDebugBuild(); }

bool CoreServerSettings::AvoidSocialLinking() const { return _avoidSocialLinking && IsDevelopmentBuild(); }

std::string CoreServerSettings::serverURL(bool developmentBuild) const {
  // Uses find because operator[] would insert a missing server and cannot be called on a const
  // map.
  auto it = serverList.find(developmentBuild ? _selectedServer : _productionServer);
  if (it == serverList.end() || it->second.empty()) return {};
  return it->second + _entryPoint + ".php/";
}

const std::string& CoreServerSettings::serverHash() const {
  if (hashAlreadyDecrypted) return _decryptedServerHash;
  if (!_serverHash.empty()) {
    // If this throws, the flag stays false and the next call tries again.
    _decryptedServerHash = StringCipher::Decrypt(_serverHash, _passPhrase);
    hashAlreadyDecrypted = true;
  }
  return _decryptedServerHash;
}

platform::serial::Result CoreServerSettings::PopulateRunConfig(const platform::serial::Json& config) {
  // The names a run may set. The pass phrase is accepted only without its underscore, and fields
  // such as _entryPoint and _requestTimeLimit are refused.
  static constexpr std::string_view MEMBERS[] = {"serverList", "_selectedServer", "_productionServer",
                                                 "_S3BucketURL", "_serverHash",    "_encryptedCalls",
                                                 "_encryptedBundle", "cryptoKey", "cryptoIV", "passPhrase"};
  if (!config.is_object()) return platform::serial::Result(std::vector<std::string>{"the server settings are not a JSON object"});
  platform::serial::Json renamed = platform::serial::Json::object();
  for (const auto& [key, value] : config.items()) {
    if (std::find(std::begin(MEMBERS), std::end(MEMBERS), key) == std::end(MEMBERS))
      return platform::serial::Result(std::vector<std::string>{"the server settings have no member \"" + key + "\""});
    renamed[key == "passPhrase" ? "_passPhrase" : key] = value;
  }
  // Populate fills a copy, so a value that fails halfway leaves this object as it was.
  CoreServerSettings filled = *this;
  const platform::serial::Result result = platform::serial::Populate(filled, renamed);
  if (!result.ok()) return result;
  *this = filled;
  // The copy brings along any cached salt, which may not belong to the new _serverHash or pass
  // phrase.
  ClearDecryptedData();
  return result;
}

void CoreServerSettings::UseServer(const std::string& baseUrl) {
  // Adds the entry if it is missing. When both fields name the same server, the second write
  // repeats the first.
  serverList[_selectedServer] = baseUrl;
  serverList[_productionServer] = baseUrl;
  _S3BucketURL = baseUrl + "bundles/";
}

std::string CoreServerSettings::PayloadKey() const { return AsciiBytes(cryptoKey, 32, "key"); }
std::string CoreServerSettings::PayloadIV() const { return AsciiBytes(cryptoIV, 16, "IV"); }

}  // namespace framework
