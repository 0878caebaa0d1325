/*
 * Carries the support chat's options from the serialized asset to the SDK. Describe ties stored
 * keys to members, and the two map builders then turn those members into the JSON given at
 * installation and at the opening of a screen. The Name overloads supply the option texts for both
 * maps.
 */
#include "framework/services/help/HelpshiftSettings.h"

#include "platform/serial/Serial.h"

namespace framework {

// These lists name the values for serialization, while the Name overloads name them for the SDK
// maps. A new yes/no or contact-us value has to be added in both places.
PLATFORM_SERIAL_ENUM_NAMES(HELPSHIFT_SETTINGS_YES_NO, yes, no)
PLATFORM_SERIAL_ENUM_NAMES(HELPSHIFT_SETTINGS_SCREEN_ORIENTATION, SCREEN_ORIENTATION_UNSPECIFIED, SCREEN_ORIENTATION_LANDSCAPE,
                           SCREEN_ORIENTATION_PORTRAIT)
PLATFORM_SERIAL_ENUM_NAMES(HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS, always, never, after_viewing_faqs,
                           after_marking_answer_unhelpful)

const char* Name(HELPSHIFT_SETTINGS_YES_NO value) { return value == HELPSHIFT_SETTINGS_YES_NO::yes ? "yes" : "no"; }

const char* Name(HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS value) {
  switch (value) {
    case HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::always: return "always";
    case HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::never: return "never";
    case HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::after_viewing_faqs: return "after_viewing_faqs";
    case HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::after_marking_answer_unhelpful: return "after_marking_answer_unhelpful";
  }
  // Reached only when the value is outside the four enumerators, for example a number 7 cast to
  // the enum. It answers with the same option the member has by default.
  return "after_viewing_faqs";
}

// The quoted keys are the stored format: a member can be renamed freely, but a changed key no
// longer matches existing assets.
void HelpshiftSettings::Describe(platform::serial::Fields<HelpshiftSettings>& f) {
  f("_apiKey", &HelpshiftSettings::_apiKey);
  f("_domainName", &HelpshiftSettings::_domainName);
  f("_appIdAndroid", &HelpshiftSettings::_appIdAndroid);
  f("_appIdIos", &HelpshiftSettings::_appIdIos);
  f("enableInAppNotification", &HelpshiftSettings::enableInAppNotification);
  f("enableLogging", &HelpshiftSettings::enableLogging);
  f("screenOrientation", &HelpshiftSettings::screenOrientation);
  f("supportedFileFormats", &HelpshiftSettings::supportedFileFormats);
  f("enableContactUs", &HelpshiftSettings::enableContactUs);
  f("gotoConversationAfterContactUs", &HelpshiftSettings::gotoConversationAfterContactUs);
  f("requireEmail", &HelpshiftSettings::requireEmail);
  f("hideNameAndEmail", &HelpshiftSettings::hideNameAndEmail);
  f("enableFullPrivacy", &HelpshiftSettings::enableFullPrivacy);
  f("showSearchOnNewConversation", &HelpshiftSettings::showSearchOnNewConversation);
  f("showConversationResolutionQuestion", &HelpshiftSettings::showConversationResolutionQuestion);
  f("enableTypingIndicator", &HelpshiftSettings::enableTypingIndicator);
  f("showConversationInfoScreen", &HelpshiftSettings::showConversationInfoScreen);
}

platform::serial::Json HelpshiftSettings::MapInstallConfig(bool debugBuild) const {
  platform::serial::Json config = platform::serial::Json::object();
  config["enableInAppNotification"] = Name(enableInAppNotification);
  // A release build gives no even when the option is yes; a debug build passes the option through.
  config["enableLogging"] = Name(debugBuild ? enableLogging : YesNo::no);
  config["screenOrientation"] = static_cast<int>(screenOrientation);
  config["supportedFileFormats"] = supportedFileFormats;
  return config;
}

// The app ids and the domain appear in neither map, since the provider passes the ones it needs to
// Install as separate arguments.
platform::serial::Json HelpshiftSettings::MapApiConfig() const {
  platform::serial::Json config = platform::serial::Json::object();
  config["enableContactUs"] = Name(enableContactUs);
  config["gotoConversationAfterContactUs"] = Name(gotoConversationAfterContactUs);
  config["requireEmail"] = Name(requireEmail);
  config["hideNameAndEmail"] = Name(hideNameAndEmail);
  config["enableFullPrivacy"] = Name(enableFullPrivacy);
  config["showSearchOnNewConversation"] = Name(showSearchOnNewConversation);
  config["showConversationResolutionQuestion"] = Name(showConversationResolutionQuestion);
  config["enableTypingIndicator"] = Name(enableTypingIndicator);
  config["showConversationInfoScreen"] = Name(showConversationInfoScreen);
  return config;
}

}  // namespace framework
