#include "framework/meta/stats/StatModifierFactory.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace framework {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The whole text as a finite float, point as the decimal separator; a leading "+" is
// allowed, group separators are not.
std::optional<float> ReadNumber(std::string_view text) {
  text = Trim(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::shared_ptr<StatModifier> StatModifierFactory::Parse(std::string_view v, const StatType& type, bool permanent,
                                                         bool round, EStatValueType valueType) {
  std::string text(v);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = text;
  const bool percentage = rest.starts_with('%');
  const bool multiply = !percentage && rest.starts_with('*');
  if (percentage || multiply) rest.remove_prefix(1);
  const std::optional<float> value = ReadNumber(rest);
  if (!value) return StatModifier::NullModifier();
  if (percentage) {
    if (round)
      return std::make_shared<RoundedPercentageStatModifier>(type, "", *value, permanent, EStatValueType::Modified);
    return std::make_shared<PercentageStatModifier>(type, "", *value, permanent, EStatValueType::Modified);
  }
  if (multiply) return std::make_shared<MultiplyStatModifier>(type, "", *value, permanent, valueType);
  return std::make_shared<AddStatModifier>(type, "", *value, permanent, valueType);
}

std::shared_ptr<StatModifier> StatModifierFactory::CreateAddModifier(const StatType& type, std::string id, float value,
                                                                     bool permanent, EStatValueType valueType) {
  return std::make_shared<AddStatModifier>(type, std::move(id), value, permanent, valueType);
}

std::shared_ptr<StatModifier> StatModifierFactory::CreateMultModifier(const StatType& type, std::string id, float value,
                                                                      bool permanent, EStatValueType valueType) {
  return std::make_shared<MultiplyStatModifier>(type, std::move(id), value, permanent, valueType);
}

std::shared_ptr<StatModifier> StatModifierFactory::CreateSubModifier(const StatType& type, std::string id, float value,
                                                                     bool permanent, EStatValueType valueType) {
  return std::make_shared<AddStatModifier>(type, std::move(id), -value, permanent, valueType);
}

std::shared_ptr<StatModifier> StatModifierFactory::CreateSubMultModifier(const StatType& type, std::string id,
                                                                         float value, bool permanent,
                                                                         EStatValueType valueType) {
  return std::make_shared<MultiplyStatModifier>(type, std::move(id), -value, permanent, valueType);
}

}  // namespace framework
