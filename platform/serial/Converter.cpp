#include "platform/serial/Converter.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform::serial::detail {

double FloatToJsonDouble(float value) {
  const double exact = static_cast<double>(value);
  if (!std::isfinite(value)) return exact;
  // The shortest decimal that reads back as this float, as the nearest double, so the
  // JSON text is short ("0.1", not "0.10000000149011612") and still reads back exactly.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return exact;
  double shortest = 0;
  auto [last, parsed] = std::from_chars(buffer, end, shortest);
  if (parsed != std::errc() || last != end || static_cast<float>(shortest) != value) return exact;
  return shortest;
}

}  // namespace platform::serial::detail
