#pragma once
// The attribution service's app ids ("Settings/AppsFlyerSettings").
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

class AppsFlyerSettings {
 public:
  std::string AppKey;
  std::string AndroidId;
  std::string AppleId;

  static void Describe(platform::serial::Fields<AppsFlyerSettings>& f);
};

}  // namespace framework
