/*
 * Maps the three app ids to their serialized field names, which must match the keys in the
 * settings data.
 */
#include "framework/services/analytics/AppsFlyerSettings.h"

#include "platform/serial/Serial.h"

namespace framework {

void AppsFlyerSettings::Describe(platform::serial::Fields<AppsFlyerSettings>& f) {
  f("AppKey", &AppsFlyerSettings::AppKey);
  f("AndroidId", &AppsFlyerSettings::AndroidId);
  f("AppleId", &AppsFlyerSettings::AppleId);
}

}  // namespace framework
