#pragma once
// The server-driven customizers of framework screens, bound by DIUIInstaller under the
// ids "ImageColor", "ImageSprite", "TMPColor" and "TMPText". Each restyles the image or
// text label on the object a variable names; a missing component is reported and a bad
// value keeps the authored look.
#include <string>
#include <string_view>

#include "framework/kernel/ui/Menu.h"
#include "platform/core/Math.h"

namespace framework::Game::UI {

class CustomizerBase : public ICustomizer {
 public:
  // "RRGGBBAA" in hexadecimal digits; anything else answers defaultColor.
  static platform::Color GetColorFromString(std::string_view newColor, const platform::Color& defaultColor);
  static void ShowError(const std::string& objectName, const std::string& componentName,
                        const std::string& propertyName);
};

// The image's colour from a "RRGGBBAA" string variable.
class CustomizerImageColor : public CustomizerBase {
 public:
  void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) override;
};

// The image's sprite from an "image" variable's fetched picture.
class CustomizerImageSprite : public CustomizerBase {
 public:
  void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) override;
};

// The text label's colour from a "RRGGBBAA" string variable.
class CustomizerTMPColor : public CustomizerBase {
 public:
  void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) override;
};

// The text label's text from "LANG::TEXT;;LANG::TEXT", by the device's language, else
// English; the first entry of a language wins, and with neither the label keeps its text.
class CustomizerTMPText : public CustomizerBase {
 public:
  void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) override;
};

}  // namespace framework::Game::UI
