#pragma once
// The outcome of one rules operation: when, whether it succeeded, why not, and its code
// in the shared error table.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework::morvane::records {

struct OperationRecord {
  int64_t time = 0;
  bool success = false;
  std::optional<std::string> message;  // absent in success records
  int32_t errorCode = 0;

  static void Describe(platform::serial::Fields<OperationRecord>& f);
};

}  // namespace framework::morvane::records
