/*
 * Builds modifier objects from a text or from separate parts. Parse lowers the text, lets one
 * leading sign choose the kind and hands the rest to ReadNumber; when that finds no number, the
 * shared null modifier comes back, so the result is never a null pointer. Parsed modifiers carry
 * an empty ID, while the Create methods take theirs from the caller.
 */
#include "framework/meta/stats/StatModifierFactory.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/text/Culture.h"

namespace framework {
namespace {

// The whole text, spaces around it aside, as a finite float read invariantly (point as
// the decimal separator, no group separators).
std::optional<float> ReadNumber(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Empty or blank text must stop here, as substr throws when it starts at npos.
  if (first == std::string_view::npos) return std::nullopt;
  // The last index is inclusive, hence the + 1: in " 10 " first is 1 and last is 2, which keeps
  // two characters.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  float value = 0;
  // A NaN or an infinity added to a layer could not be subtracted out again, so parsing alone is
  // not enough.
  if (!platform::Invariant::ParseFloat(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::shared_ptr<StatModifier> StatModifierFactory::Parse(std::string_view v, const StatType& type, bool permanent,
                                                         bool round, EStatValueType valueType) {
  std::string text(v);
  // tolower is undefined for negative values other than EOF, which a signed char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = text;
  const bool percentage = rest.starts_with('%');
  const bool multiply = !percentage && rest.starts_with('*');
  // One sign only is taken off: "*%5" leaves "%5", which is no number.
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
  // Removal negates the stored value again, so a 4 taken off here is added back.
  return std::make_shared<AddStatModifier>(type, std::move(id), -value, permanent, valueType);
}

std::shared_ptr<StatModifier> StatModifierFactory::CreateSubMultModifier(const StatType& type, std::string id,
                                                                         float value, bool permanent,
                                                                         EStatValueType valueType) {
  return std::make_shared<MultiplyStatModifier>(type, std::move(id), -value, permanent, valueType);
}

}  // namespace framework
