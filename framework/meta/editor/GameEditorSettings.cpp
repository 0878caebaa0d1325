/*
 * Names the layout fields for loading and saving, and works out the height left for the menu pane.
 */
#include "framework/meta/editor/GameEditorSettings.h"

#include "platform/engine/Screen.h"
#include "platform/serial/Serial.h"

namespace framework {

// These strings are the keys in the stored asset, so renaming one cuts it off from existing data.
void PlatformGameEditorSettings::Describe(platform::serial::Fields<PlatformGameEditorSettings>& f) {
  f("toggleSize", &PlatformGameEditorSettings::toggleSize);
  f("menuBarHeight", &PlatformGameEditorSettings::menuBarHeight);
  f("menuBarPadding", &PlatformGameEditorSettings::menuBarPadding);
  f("menuBarButtonWidth", &PlatformGameEditorSettings::menuBarButtonWidth);
  f("menuWidth", &PlatformGameEditorSettings::menuWidth);
  f("menuButtonW", &PlatformGameEditorSettings::menuButtonW);
  f("fontSize", &PlatformGameEditorSettings::fontSize);
}

void GameEditorSettings::Describe(platform::serial::Fields<GameEditorSettings>& f) {
  f("desktopUI", &GameEditorSettings::desktopUI);
  f("mobileUI", &GameEditorSettings::mobileUI);
}

float GameEditorSettings::menuHeight() const {
  // Padding counts twice, above the bar and below the pane. With desktop defaults a 1080 pixel
  // high screen leaves 1080 - 40 - 10 = 1030.
  return static_cast<float>(platform::Screen::Height()) - menuBarHeight() - 2 * menuBarPadding();
}

}  // namespace framework
