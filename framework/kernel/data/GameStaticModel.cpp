/*
 * Fills a game data target from JSON text and keeps the last accepted text in the preferences for
 * later starts. UseBundleInCache tries the saved copy and SetAndSave takes a downloaded one; both
 * compare an MD5 with the expected checksum before they hand the text to Set. The converters at
 * the end let serialized objects hold the models through interface pointers.
 */
#include "framework/kernel/data/GameStaticModel.h"

#include "framework/kernel/data/IGameDynamicModel.h"

#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/system/Preferences.h"

namespace framework::detail {
namespace {

// Name, checksum and content describe one saved bundle and must be written together; there is a
// single slot, so saving a bundle replaces the one before.
constexpr const char* BUNDLE_NAME_KEY = "gdbn";
constexpr const char* BUNDLE_CRC_KEY = "gdc";
constexpr const char* BUNDLE_CONTENT_KEY = "gdf";
constexpr const char* FAILED = "UNABLE TO DESERIALIZE GAME STATIC DATA CONTENT. FORCING RELOAD. ";

// Text that does not parse never reaches the target. Errors in single values are collected while
// the target fills and are counted only afterwards.
bool Set(IGameDataTarget& target, const std::string& text) {
  platform::serial::Json parsed;
  const platform::serial::Result parse = platform::serial::ParseText(text, parsed);
  if (!parse.ok()) {
    platform::Log::Error(FAILED + parse.error());
    return false;
  }
  platform::serial::ReadContext context;
  target.PopulateGameData(parsed, context);
  if (context.ErrorCount() != 0) {
    platform::Log::Error(FAILED + platform::serial::Result(context.Errors()).error());
    return false;
  }
  return true;
}

}  // namespace

std::string ReadLocalUserId() {
  return platform::Preferences::Current().GetString(GameStaticModel<>::LOCAL_USER_ID_KEY);
}

void WriteLocalUserId(const std::string& id) {
  platform::IPreferences& prefs = platform::Preferences::Current();
  prefs.SetString(GameStaticModel<>::LOCAL_USER_ID_KEY, id);
  prefs.Save();
}

// The cheap comparison of name and checksum comes first. The content is then hashed again, because
// the saved checksum only tells what was stored, not what is read back now. The comparison is
// exact, so the case of the hex digits matters.
bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc) {
  platform::IPreferences& prefs = platform::Preferences::Current();
  if (prefs.GetString(BUNDLE_NAME_KEY) != bundleName || prefs.GetString(BUNDLE_CRC_KEY) != crc) return false;
  const std::string content = prefs.GetString(BUNDLE_CONTENT_KEY);
  const std::string local = platform::crypto::Md5Hex(content);
  if (local != crc) {
    platform::Log::Info("GameData cache file wrong CRC. Local=" + local + " Remote=" + crc + " Requesting a new file.");
    return false;
  }
  platform::Log::Info("Using GameData from cache! " + bundleName);
  return Set(target, content);
}

bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                const std::string& content) {
  const std::string local = platform::crypto::Md5Hex(content);
  if (local != crc) {
    platform::Log::Error("Downloaded GameData " + bundleName + " does not match its checksum. Local=" + local +
                         " Remote=" + crc + " Keeping the data held before.");
    return false;
  }
  // Saving comes after a successful fill, so text that cannot be read never replaces the saved
  // copy.
  if (!Set(target, content)) return false;
  platform::IPreferences& prefs = platform::Preferences::Current();
  prefs.SetString(BUNDLE_NAME_KEY, bundleName);
  prefs.SetString(BUNDLE_CRC_KEY, local);
  prefs.SetString(BUNDLE_CONTENT_KEY, content);
  prefs.Save();
  platform::Log::Info("New game data used and saved for next boot ups " + bundleName);
  return true;
}

}  // namespace framework::detail

void platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>>::Write(
    const std::shared_ptr<framework::IGameStaticModel>& model, Json& out, WriteContext& context) {
  if (model) model->WriteTo(out, context);
  else out = nullptr;
}

// Reading fills the object already held, since an interface gives no type to create. The pointer
// must therefore be set beforehand; a null one is recorded as an error.
void platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>>::Read(
    const Json& in, std::shared_ptr<framework::IGameStaticModel>& model, ReadContext& context) {
  if (model) model->PopulateFrom(in, context);
  else context.Error("no static game model to fill");
}

void platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>>::Write(
    const std::shared_ptr<framework::IGameDynamicModel>& model, Json& out, WriteContext& context) {
  if (model) model->WriteTo(out, context);
  else out = nullptr;
}

// The same contract as for the static model: fill what is held, never create.
void platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>>::Read(
    const Json& in, std::shared_ptr<framework::IGameDynamicModel>& model, ReadContext& context) {
  if (model) model->PopulateFrom(in, context);
  else context.Error("no dynamic game model to fill");
}
