/*
 * Holds the application's settings as plain data, together with the tables that tie each field to
 * its key in the settings asset. The defaults describe a usable template, with the store addresses
 * and the sender id left empty. DIKernelInstaller binds a copy of the loaded asset, and consumers
 * such as NewVersionPopup share that copy.
 */
#pragma once
// The application settings asset ("Settings/GameSettings").
#include <cstdint>
#include <string>

#include "platform/serial/Serial.h"

namespace framework {

// The default is opaque black.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  static void Describe(platform::serial::Fields<Color32>& f) {
    f("r", &Color32::r);
    f("g", &Color32::g);
    f("b", &Color32::b);
    f("a", &Color32::a);
  }
};

struct GameSettings {
  std::string APP_NAME = "Game template";
  float APP_VERSION = 0.1f;
  std::string URL_APPSTORE;
  std::string URL_GOOGLE_PLAY;
  std::string GOOGLE_SENDER_ID;
  bool DISABLE_LOGS = false;
  bool TUTORIAL_DISABLED = false;
  bool DISABLE_REBUILD_WAREHOUSES_IN_QUESTS = false;
  int32_t CLANS_CACHE_EXPIRATION_TIME = 60;
  Color32 NOTIFICATION_ICON_BACKGROUND_COLOR;

  // The strings are the keys in the asset, so renaming one cuts existing assets off from its
  // field, and a new field needs its own line here.
  static void Describe(platform::serial::Fields<GameSettings>& f) {
    f("APP_NAME", &GameSettings::APP_NAME);
    f("APP_VERSION", &GameSettings::APP_VERSION);
    f("URL_APPSTORE", &GameSettings::URL_APPSTORE);
    f("URL_GOOGLE_PLAY", &GameSettings::URL_GOOGLE_PLAY);
    f("GOOGLE_SENDER_ID", &GameSettings::GOOGLE_SENDER_ID);
    f("DISABLE_LOGS", &GameSettings::DISABLE_LOGS);
    f("TUTORIAL_DISABLED", &GameSettings::TUTORIAL_DISABLED);
    f("DISABLE_REBUILD_WAREHOUSES_IN_QUESTS", &GameSettings::DISABLE_REBUILD_WAREHOUSES_IN_QUESTS);
    f("CLANS_CACHE_EXPIRATION_TIME", &GameSettings::CLANS_CACHE_EXPIRATION_TIME);
    f("NOTIFICATION_ICON_BACKGROUND_COLOR", &GameSettings::NOTIFICATION_ICON_BACKGROUND_COLOR);
  }
};

}  // namespace framework
