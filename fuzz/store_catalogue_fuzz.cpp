// The store's product catalogue as shipped: whatever the text, reading it never throws and
// every product it answers is one a store could offer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/sdk/store/DeviceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const auto products =
      platform::sdk::DeviceStore::ReadCatalogue(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& p : products)
    if (p.id.empty() || p.storeSpecificId.empty() || !(p.price >= 0 && p.price <= 1e6) || p.periodDays < 1)
      std::abort();
  return 0;
}
