/*
 * Applies server variables to the image or text label of an object. The customizers share one
 * path: find the component on the transform's owner, report and leave if it is absent, then write
 * the value. Colours and sprites pass the current value as the fallback, so a bad variable writes
 * back what was there. Text is parsed here, and the label is touched only once a matching language
 * is found.
 */
#include "framework/kernel/ui/Customizers.h"

#include <utility>
#include <vector>

#include "framework/kernel/data/GameVariableModel.h"
#include "framework/kernel/ui/TextHelpers.h"
#include "framework/kernel/util/LanguageUtil.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace framework::Game::UI {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A value no digit can have, so the caller can tell a bad character from zero.
  return -1;
}

}  // namespace

platform::Color CustomizerBase::GetColorFromString(std::string_view newColor, const platform::Color& defaultColor) {
  // Exactly eight characters keep the index 2 * i + 1 within range, at most 7. "FF000080" gives
  // red 1, green 0, blue 0 and alpha 128 / 255, while "00FF00", lacking alpha, gives the default.
  if (newColor.size() != 8) return defaultColor;
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    const int high = HexDigit(newColor[2 * i]);
    const int low = HexDigit(newColor[2 * i + 1]);
    if (high < 0 || low < 0) return defaultColor;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

void CustomizerBase::ShowError(const std::string& objectName, const std::string& componentName,
                               const std::string& propertyName) {
  platform::Log::Error("Unable to customize " + propertyName + " in " + objectName + ", because I can't find the " +
                       componentName + " component");
}

void CustomizerImageColor::ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) {
  auto* image = transform.Owner().GetComponent<platform::ui::Image>();
  if (!image) return ShowError(transform.Owner().Name(), "Image", "Color");
  image->color = GetColorFromString(variable.GetAsString(""), image->color);
}

void CustomizerImageSprite::ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) {
  auto* image = transform.Owner().GetComponent<platform::ui::Image>();
  if (!image) return ShowError(transform.Owner().Name(), "Image", "Sprite");
  image->sprite = variable.GetAsSprite(image->sprite);
}

void CustomizerTMPColor::ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) {
  auto* label = transform.Owner().GetComponent<platform::ui::Text>();
  if (!label) return ShowError(transform.Owner().Name(), "Text", "Color");
  label->color = GetColorFromString(variable.GetAsString(""), label->color);
}

void CustomizerTMPText::ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) {
  auto* label = transform.Owner().GetComponent<platform::ui::Text>();
  if (!label) return ShowError(transform.Owner().Name(), "Text", "Text");
  // Must outlive the loops below: the pieces and the entries in texts are string views, and the
  // text they refer to is held here.
  const std::string value = variable.GetAsString("");
  if (value.empty()) {
    platform::Log::Error("Invalid text format for TMPText, format is LANG::TEXT;;LANG::TEXT etc..-");
    return;
  }
  std::vector<std::pair<std::string_view, std::string_view>> texts;
  for (std::string_view piece : SplitText(value, ";;")) {
    const std::vector<std::string_view> parts = SplitText(piece, "::");
    // A piece without "::" is skipped, and parts after the second are ignored:
    // "Play;;EN::Go::extra" yields just EN with "Go".
    if (parts.size() < 2) continue;
    bool known = false;
    for (const auto& t : texts) known = known || t.first == parts[0];
    if (!known) texts.emplace_back(parts[0], parts[1]);
  }
  const std::string language =
      LanguageUtil::GetLanguageCode(LanguageUtil::GetDeviceLanguage()).substr(0, 2);
  // The device's language is tried over all entries before English, so the order of the entries
  // does not matter. The comparison is exact, so an entry under "en" is not found as "EN".
  for (std::string_view wanted : {std::string_view(language), std::string_view("EN")})
    for (const auto& t : texts)
      if (t.first == wanted) {
        label->SetText(std::string(t.second));
        return;
      }
}

}  // namespace framework::Game::UI
