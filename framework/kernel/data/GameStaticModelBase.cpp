/*
 * Brings game data into the static model from a shipped file, from the copy in the preferences or
 * from downloaded text. Initialize asks UseBundleInCache for the shipped bundle, and SetAndSave
 * accepts a download; each text must match its MD5 before Set parses it and passes it to the
 * target. StaticModelTarget unwraps the gameData member and calls the model's PopulateFrom, so the
 * derived class decides which records are read. Inject should run before Initialize, so that bound
 * settings are used instead of loaded ones.
 */
#include "framework/kernel/data/GameStaticModelBase.h"

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/util/CryptUtils.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/JsonSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace framework {

// Kept in the preferences and not in the model, so the id is still there after a restart.
std::string GameStaticModelBase::LocalUserId() const {
  return platform::Preferences::Current().GetString(LOCAL_USER_ID_KEY);
}

void GameStaticModelBase::SetLocalUserId(const std::string& id) {
  platform::IPreferences& prefs = platform::Preferences::Current();
  prefs.SetString(LOCAL_USER_ID_KEY, id);
  prefs.Save();
}

// Every dependency is optional, and each has a fallback where it is used: misses are then only
// logged, JSON is read by the plain rules, and both kinds of settings are loaded on demand.
void GameStaticModelBase::Inject(platform::di::Container& container) {
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _jsonSystem = container.TryResolve<IJsonSystem>();
  _settings = container.TryResolve<CoreServerSettings>();
  _gameDataSettings = container.TryResolve<GameDataSettings>();
}

// Loads on first use and keeps the result, so later calls return the same object. Members should
// read settings through here, as _settings may still be empty.
const CoreServerSettings& GameStaticModelBase::Settings() {
  if (!_settings) _settings = LoadServerSettings();
  return *_settings;
}

void GameStaticModelBase::Initialize() {
  if (!_gameDataSettings) _gameDataSettings = GameDataSettings::Load();
  // An empty name means that no bundle is shipped; this is a normal setup and gives no warning.
  if (_gameDataSettings->shippedBundleName.empty()) return;
  // The adapter lets the model fill itself along the same path as any other target. It refers to
  // the model and is needed only during this call.
  StaticModelTarget self(*this);
  if (!UseBundleInCache(self, _gameDataSettings->shippedBundleName, _gameDataSettings->shippedBundleCrc))
    platform::Log::Warning("The shipped game data " + _gameDataSettings->shippedBundleName +
                           " was not found with its checksum; the game starts without definitions");
}

// The log line is written with or without analytics. For an unknown chest "c9" the message reads
// "Missing static of type Chest with id c9".
void GameStaticModelBase::ReportMissing(std::string_view kind, const std::string& id) const {
  const std::string message = "Missing static of type " + std::string(kind) + " with id " + id;
  if (_analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<ErrorEvent>("MISSING_STATIC", ErrorEvent::ESeverity::Critical, message));
  platform::Log::Error(message);
}

bool GameStaticModelBase::Set(IGameDataTarget& target, const std::string& text) {
  static constexpr const char* FAILED = "UNABLE TO DESERIALIZE GAME STATIC DATA CONTENT. FORCING RELOAD. ";
  platform::serial::Json parsed;
  const platform::serial::Result parse = platform::serial::ParseText(text, parsed);
  if (!parse.ok()) {
    platform::Log::Error(FAILED + parse.error());
    return false;
  }
  // The facade's reading rules (keys ignoring case after an exact miss) when it is bound.
  std::unique_ptr<platform::serial::ReadContext> context =
      _jsonSystem ? _jsonSystem->NewReadContext() : std::make_unique<platform::serial::ReadContext>();
  // Errors in the content do not stop the program; they gather in the context and are counted once
  // the target has been filled.
  target.PopulateGameData(parsed, *context);
  if (context->ErrorCount() != 0) {
    platform::Log::Error(FAILED + platform::serial::Result(context->Errors()).error());
    return false;
  }
  // The counts are those of this model, whichever target received the data.
  platform::Log::Info("Game data holds " + DescribeCounts());
  return true;
}

// Tries the shipped file first and the saved copy second. The file name is made of the name, the
// suffix for encrypted bundles, a dash and the checksum, so a shipped file for another checksum is
// not even found.
bool GameStaticModelBase::UseBundleInCache(IGameDataTarget& target, const std::string& bundleName,
                                           const std::string& crc) {
  const CoreServerSettings& settings = Settings();
  std::string name = bundleName;
  if (settings.encryptedBundle()) name += CoreServerSettings::ENCRYPTED_BUNDLE_URL_SUFFIX;

  if (auto shipped = platform::Resources::LoadText(SHIPPED_FOLDER + name + "-" + crc)) {
    bool readable = true;
    if (settings.encryptedBundle()) {
      try {
        *shipped = CryptUtils::Decrypt(*shipped, CryptUtils::Base64Decode(settings.cryptoKey),
                                       CryptUtils::Base64Decode(settings.cryptoIV));
      } catch (const CryptUtils::Error&) {
        // A copy that does not decipher is a miss: the saved copy or a download serves.
        platform::Log::Error("The shipped game data " + name + " does not decipher with the bundle key");
        readable = false;
      }
    }
    // The checksum covers the deciphered text, so the same value serves for plain and encrypted
    // bundles. On a mismatch control goes on to the saved copy; once it matches, the result of Set
    // is final.
    if (readable && CryptUtils::Md5(*shipped) == crc) {
      platform::Log::Info("Using GameData from file cache! " + name);
      return Set(target, *shipped);
    }
  }

  // The saved copy is stored under the name as the server gives it, so it serves in
  // both modes.
  platform::IPreferences& prefs = platform::Preferences::Current();
  if (prefs.GetString(BUNDLE_NAME_KEY) == bundleName && prefs.GetString(BUNDLE_CRC_KEY) == crc) {
    const std::string content = prefs.GetString(BUNDLE_CONTENT_KEY);
    // Hashed again because the saved checksum is a separate entry and does not prove that the
    // content beside it is intact.
    const std::string local = CryptUtils::Md5(content);
    if (local == crc) {
      platform::Log::Info("Using GameData from cache! " + name);
      return Set(target, content);
    }
    platform::Log::Info("GameData cache file wrong CRC. Local=" + local + " Remote=" + crc + " Requesting a new file.");
    return false;
  }
  return false;
}

// The order matters: check, fill, then save. Content that fails either of the first two steps
// leaves the saved bundle as it was for the next start.
bool GameStaticModelBase::SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                                     const std::string& content) {
  const std::string local = CryptUtils::Md5(content);
  if (local != crc) {
    platform::Log::Error("Downloaded GameData " + bundleName + " does not match its checksum. Local=" + local +
                         " Remote=" + crc + " Keeping the data held before.");
    return false;
  }
  if (!Set(target, content)) return false;
  platform::IPreferences& prefs = platform::Preferences::Current();
  prefs.SetString(BUNDLE_NAME_KEY, bundleName);
  prefs.SetString(BUNDLE_CRC_KEY, local);
  prefs.SetString(BUNDLE_CONTENT_KEY, content);
  prefs.Save();
  platform::Log::Info("New game data used and saved for next boot ups " + bundleName);
  return true;
}

void StaticModelTarget::PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) {
  if (!content.is_object()) {
    context.Error("expected object");
    return;
  }
  // Content without gameData is not an error and leaves the model as it is.
  if (const platform::serial::Json* data = platform::serial::FindMember(content, "gameData")) {
    // Puts gameData at the front of error paths, as in gameData.items.b.templateId; the variable
    // has to live until PopulateFrom returns.
    auto scope = context.Enter("gameData");
    _model.PopulateFrom(*data, context);
  }
}

}  // namespace framework

// A null model is written as JSON null, while a set one writes itself through its virtual method,
// including the members of a derived model that overrides it.
void platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>>::Write(
    const std::shared_ptr<framework::IGameStaticModel>& model, Json& out, WriteContext& context) {
  if (model) model->WriteTo(out, context);
  else out = nullptr;
}

// Needs a model already in place, because the interface cannot be created from JSON.
void platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>>::Read(
    const Json& in, std::shared_ptr<framework::IGameStaticModel>& model, ReadContext& context) {
  if (model) model->PopulateFrom(in, context);
  else context.Error("no static game model to fill");
}
