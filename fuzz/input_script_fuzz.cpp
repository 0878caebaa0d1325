// The --input script: parsing never fails without a reason, and what it accepts is in order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    if (error.empty() || error.size() > 400) std::abort();
    return 0;
  }
  double last = 0;
  for (auto& entry : script->Entries()) {
    if (!(entry.time >= last)) std::abort();
    last = entry.time;
  }
  return 0;
}
