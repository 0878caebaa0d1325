#pragma once
// The server settings asset ("Settings/CoreServerSettings"): which server to talk to and
// its entry point, the bundle host, the encryption switches, the payload key and IV, the
// enciphered signing salt with the pass phrase it deciphers with, the time limit of a
// request, and the current server session. Keys, IV, pass phrase and salt live only in
// the asset (or the host's override of it), never in the code.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/serial/Serial.h"

namespace framework {

class CoreServerSettings {
 public:
  enum class eSelectedServer : int32_t { local = 0, development = 1, production = 2, localhost = 3, localhost2 = 4 };

  static constexpr std::string_view ENCRYPTED_BUNDLE_URL_SUFFIX = "-v2";

  // Base address of each server, ending in "/"; empty where none is configured.
  std::map<eSelectedServer, std::string> serverList;
  eSelectedServer _selectedServer = eSelectedServer::local;         // development builds
  eSelectedServer _productionServer = eSelectedServer::production;  // release builds
  std::string _S3BucketURL;
  std::string _entryPoint = "index";
  std::string _serverHash;  // the signing salt, enciphered with StringCipher
  bool _forceLoadFromLogin = false;
  bool _encryptedBundle = false;
  bool _encryptedCalls = false;
  bool _abtest_user_test_phase = false;
  std::string _abtest_forcetestname;
  bool _isCoreDebug = false;
  bool _forceUserId = false;
  bool _forceRegister = false;
  bool _avoidSocialLinking = false;
  std::string _userId = "FAKE-ID";
  std::string _session;
  // Base64 of a 32-character and a 16-character text: the payload's AES key and IV.
  std::string cryptoKey;
  std::string cryptoIV;
  // Deciphers _serverHash.
  std::string _passPhrase;
  // Seconds a request may take before it counts as a network failure.
  float _requestTimeLimit = 30;

  static void Describe(platform::serial::Fields<CoreServerSettings>& f);

  // Development switches that read false (or empty) whatever the asset stores.
  bool ForceUserId() const { return false; }
  bool ForceRegister() const { return false; }
  bool forceLoadFromLogin() const { return false; }
  bool ABTest_Participate_Test_Phase() const { return false; }
  std::string ABTest_ForceTestName() const { return {}; }
  // Honoured only in a development build.
  bool AvoidSocialLinking() const;

  const std::string& UserId() const { return _userId; }
  const std::string& session() const { return _session; }
  void SetSession(std::string session) { _session = std::move(session); }
  bool encryptedBundle() const { return _encryptedBundle; }
  bool encryptedCalls() const { return _encryptedCalls; }
  bool isCoreDebug() const { return _isCoreDebug; }
  const std::string& EntryPoint() const { return _entryPoint; }
  const std::string& S3URL() const { return _S3BucketURL; }
  float RequestTimeLimit() const { return _requestTimeLimit; }

  // The chosen server's base address, the entry point and ".php/": the selected server in
  // a development build, the production server otherwise. Empty when that server has no
  // address: nothing is sent then.
  std::string serverURL() const { return serverURL(IsDevelopmentBuild()); }
  std::string serverURL(bool developmentBuild) const;

  // The signing salt in clear, deciphered on first use and cached; empty when the asset
  // holds none (and then looked for again on the next read). Throws CryptoError when the
  // stored salt does not decipher with the pass phrase.
  const std::string& serverHash() const;
  void ClearDecryptedData() const {
    _decryptedServerHash.clear();
    hashAlreadyDecrypted = false;
  }

  // The payload cipher's key (32 bytes) and IV (16 bytes) from cryptoKey and cryptoIV.
  // Throws CryptoError when they are not Base64 of ASCII text of those lengths.
  std::string PayloadKey() const;
  std::string PayloadIV() const;

  static bool IsDevelopmentBuild();

  // A run's settings over the authored ones: a JSON object whose members are named as the
  // asset names them, the pass phrase as "passPhrase". A member of another name, or a value
  // that does not read, is an error naming it, and nothing changes.
  platform::serial::Result PopulateRunConfig(const platform::serial::Json& config);
  // Points the chosen server (selected and production) at `baseUrl` (ending in "/") and
  // the bundle host at baseUrl + "bundles/".
  void UseServer(const std::string& baseUrl);

 private:
  mutable std::string _decryptedServerHash;
  mutable bool hashAlreadyDecrypted = false;
};

PLATFORM_SERIAL_ENUM_NAMES(CoreServerSettings::eSelectedServer, local, development, production, localhost, localhost2)

}  // namespace framework
