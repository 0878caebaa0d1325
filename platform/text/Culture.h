#pragma once
// Number formatting. Text shown to the player follows the current culture: its digit
// grouping and its decimal separator. Machine values (saves, JSON, wire texts, logs that
// tools read) never do: they go through Invariant, which always writes a point and never
// groups, whatever the culture. Nothing here reads the C locale.
//
// Cultures known: "" (the invariant culture; "invariant" is accepted too), "en-US",
// "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "ru-RU", "tr-TR", "ja-JP",
// "zh-CN"; names compare without regard to case. French groups with the narrow no-break
// space (U+202F) and Russian with the no-break space (U+00A0), as current phones do;
// neither lets a number break across lines. Every culture groups from four digits on.
// The current culture starts as the invariant one until the host sets the device's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Culture {
 public:
  static const Culture& Current();
  // False, leaving the current culture as it was, for an unknown name. Safe from any thread.
  static bool SetCurrent(std::string_view name);
  static const Culture& InvariantCulture();
  static const Culture* Find(std::string_view name);  // nullptr when unknown
  static std::vector<std::string_view> Names();

  std::string_view Name() const { return _name; }
  std::string_view GroupSeparator() const { return _group; }
  std::string_view DecimalSeparator() const { return _decimal; }

  // "1,234,567" (en-US), "1.234.567" (de-DE); without grouping "1234567".
  std::string FormatInteger(int64_t value, bool grouping = true) const;
  // Rounded to `decimals` places (0..100; outside that is misuse; an exact halfway value
  // goes to the even neighbour), "1,234.50" (en-US),
  // "1.234,50" (de-DE). Not-a-number and infinities are written "NaN", "Infinity",
  // "-Infinity"; a value that rounds to zero has no minus sign.
  std::string FormatNumber(double value, int decimals, bool grouping = true) const;

  constexpr Culture(std::string_view name, std::string_view group, std::string_view decimal)
      : _name(name), _group(group), _decimal(decimal) {}

 private:
  std::string_view _name;
  std::string_view _group;
  std::string_view _decimal;
};

// Machine texts, the same on every device.
class Invariant {
 public:
  // The shortest text that reads back as the same value: "0.2", "3", "-1.5", "1e+21".
  // A float is written as a float, so 0.2f gives "0.2" too.
  static std::string Format(double value);
  static std::string Format(float value);
  static std::string FormatInteger(int64_t value);
  // Exactly `decimals` places (0..100; outside that is misuse): "0.20", "3".
  static std::string FormatFixed(double value, int decimals);

  // The whole text must be a number: an optional sign, digits with at most one point,
  // an optional exponent; "NaN", "Infinity" and "-Infinity" as Format writes them. No
  // spaces, no group separators, no comma. On failure `out` is left unchanged.
  static bool ParseDouble(std::string_view text, double& out);
  static bool ParseFloat(std::string_view text, float& out);
  // An optional sign and digits; false on overflow.
  static bool ParseInt(std::string_view text, int64_t& out);
  static bool ParseInt(std::string_view text, int& out);
};

}  // namespace platform
