#pragma once
// The support chat's app ids and options ("Settings/HelpshiftSettings"), and the maps the
// SDK is installed and its screens opened with. Yes/no and contact-us options go to the
// SDK by their names, the orientation by its number.
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"
#include "platform/serial/Json.h"

namespace framework {

enum class HELPSHIFT_SETTINGS_YES_NO { yes = 0, no = 1 };
enum class HELPSHIFT_SETTINGS_SCREEN_ORIENTATION {
  SCREEN_ORIENTATION_UNSPECIFIED = -1,
  SCREEN_ORIENTATION_LANDSCAPE = 0,
  SCREEN_ORIENTATION_PORTRAIT = 1,
};
enum class HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS {
  always = 0,
  never = 1,
  after_viewing_faqs = 2,
  after_marking_answer_unhelpful = 3,
};

const char* Name(HELPSHIFT_SETTINGS_YES_NO value);
const char* Name(HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS value);

class HelpshiftSettings {
 public:
  static constexpr const char* PATH = "Settings/HelpshiftSettings";
  using YesNo = HELPSHIFT_SETTINGS_YES_NO;

  std::string _apiKey;
  std::string _domainName;
  std::string _appIdAndroid;
  std::string _appIdIos;
  YesNo enableInAppNotification = YesNo::yes;
  YesNo enableLogging = YesNo::yes;
  HELPSHIFT_SETTINGS_SCREEN_ORIENTATION screenOrientation = HELPSHIFT_SETTINGS_SCREEN_ORIENTATION::SCREEN_ORIENTATION_PORTRAIT;
  std::vector<std::string> supportedFileFormats{"token"};
  HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS enableContactUs = HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::after_viewing_faqs;
  YesNo gotoConversationAfterContactUs = YesNo::no;
  YesNo requireEmail = YesNo::no;
  YesNo hideNameAndEmail = YesNo::no;
  YesNo enableFullPrivacy = YesNo::no;
  YesNo showSearchOnNewConversation = YesNo::no;
  YesNo showConversationResolutionQuestion = YesNo::yes;
  YesNo enableTypingIndicator = YesNo::yes;
  YesNo showConversationInfoScreen = YesNo::yes;

  static void Describe(platform::serial::Fields<HelpshiftSettings>& f);

  // The SDK's own logging stays off outside debug builds, whatever the asset says: it
  // writes the player's conversation to the device log.
  platform::serial::Json MapInstallConfig(bool debugBuild) const;
  platform::serial::Json MapApiConfig() const;
  platform::serial::Json MapFlowConfig() const { return MapApiConfig(); }
};

}  // namespace framework
