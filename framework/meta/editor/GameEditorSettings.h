#pragma once
// Layout of the developer overlay ("Settings/GameEditorSettings"): one record per kind of
// platform, the current one in force. Values are screen pixels, fontSize excepted.
#include "platform/serial/Fwd.h"

namespace framework {

struct PlatformGameEditorSettings {
  float toggleSize = 10;  // inner margin of a toggle's box
  float menuBarHeight = 40;
  float menuBarPadding = 5;
  float menuBarButtonWidth = 100;
  float menuWidth = 250;
  float menuButtonW = 100;
  int fontSize = 15;
  static void Describe(platform::serial::Fields<PlatformGameEditorSettings>& f);
};

class GameEditorSettings {
 public:
  static constexpr const char* ASSET = "Settings/GameEditorSettings";
  PlatformGameEditorSettings desktopUI;
  PlatformGameEditorSettings mobileUI;
  static void Describe(platform::serial::Fields<GameEditorSettings>& f);

  const PlatformGameEditorSettings& currentPlatformSettings() const { return _mobile ? mobileUI : desktopUI; }
  void EnableMobileUI() { _mobile = true; }
  void EnableDesktopUI() { _mobile = false; }

  float menuBarHeight() const { return currentPlatformSettings().menuBarHeight; }
  float menuBarPadding() const { return currentPlatformSettings().menuBarPadding; }
  float menuBarButtonWidth() const { return currentPlatformSettings().menuBarButtonWidth; }
  float menuWidth() const { return currentPlatformSettings().menuWidth; }
  float menuButtonW() const { return currentPlatformSettings().menuButtonW; }
  int fontSize() const { return currentPlatformSettings().fontSize; }
  float toggleSize() const { return currentPlatformSettings().toggleSize; }
  // The left pane below the bar, down to the screen's bottom.
  float menuHeight() const;
  float menuY() const { return menuBarHeight() + menuBarPadding(); }

 private:
  bool _mobile = false;
};

}  // namespace framework
