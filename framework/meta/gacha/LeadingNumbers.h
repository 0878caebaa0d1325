#pragma once
// The numbers that designers' texts begin with: "  12ab" reads 12. Shared by the gacha
// kernel and the sheet parsers.
#include <cstdint>
#include <optional>
#include <string_view>

namespace framework {

// Leading blanks, an optional sign, then decimal digits up to the first other character;
// with `hex`, a "0x" after the sign reads hexadecimal digits instead. Nothing when there
// are no digits. Past the 64-bit range the value stays at its bound.
std::optional<int64_t> ReadLeadingInteger(std::string_view text, bool hex = false);

// The longest leading decimal number: blanks, sign, digits, a "." fraction, an exponent.
// Nothing when the text does not begin with one.
std::optional<double> ReadLeadingDecimal(std::string_view text);

// The value clamped into the 32-bit range.
int32_t ClampToInt32(int64_t value);

}  // namespace framework
