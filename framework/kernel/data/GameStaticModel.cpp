#include "framework/kernel/data/GameStaticModel.h"

#include "platform/system/Preferences.h"

namespace framework::detail {

std::string ReadLocalUserId() {
  return platform::Preferences::Current().GetString(GameStaticModel<>::LOCAL_USER_ID_KEY);
}

void WriteLocalUserId(const std::string& id) {
  platform::IPreferences& prefs = platform::Preferences::Current();
  prefs.SetString(GameStaticModel<>::LOCAL_USER_ID_KEY, id);
  prefs.Save();
}

}  // namespace framework::detail
