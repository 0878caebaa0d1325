#pragma once
// The outcome of a purchase, shared by the device store and every purchase service.
#include <cstdint>
#include <functional>
#include <string>

namespace framework {

enum class PURCHASE_RESULT : int32_t { ERROR = 0, IN_PROCESS = 1, SUCCESS = 2, CANCEL = 3, PURCHASING_UNAVAILABLE = 4 };

using OnPurchase = std::function<void(PURCHASE_RESULT)>;

const char* ToText(PURCHASE_RESULT result);

// A price as the device writes numbers: the shortest text of the value with the current
// culture's decimal separator, no grouping. The one formatter of "quantity".
std::string FormatQuantity(float value);

}  // namespace framework
