/*
 * Names each purchase result in text and writes prices the device's way, formatting them without a
 * culture first and swapping the decimal point afterwards.
 */
#include "framework/server/purchases/PurchaseResult.h"

#include "platform/text/Culture.h"

namespace framework {

const char* ToText(PURCHASE_RESULT result) {
  switch (result) {
    case PURCHASE_RESULT::ERROR: return "ERROR";
    case PURCHASE_RESULT::IN_PROCESS: return "IN_PROCESS";
    case PURCHASE_RESULT::SUCCESS: return "SUCCESS";
    case PURCHASE_RESULT::CANCEL: return "CANCEL";
    case PURCHASE_RESULT::PURCHASING_UNAVAILABLE: return "PURCHASING_UNAVAILABLE";
  }
  return "?";
}

std::string FormatQuantity(float value) {
  std::string text = platform::Invariant::Format(value);
  const std::string_view separator = platform::Culture::Current().DecimalSeparator();
  // With de-DE current, 1.99 becomes "1.99" and then "1,99"; a text without a point stays as it
  // is.
  if (const size_t point = text.find('.'); point != std::string::npos && separator != ".")
    text.replace(point, 1, separator);
  return text;
}

}  // namespace framework
