#pragma once
// The static record of a soft-currency product: pay `amount` of `resource`, receive
// `amount_result` of `result_resource`. Its field names are its JSON keys.
#include <cstdint>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

class InGameStaticModel {
 public:
  virtual ~InGameStaticModel() = default;

  std::string id;
  std::string code;
  std::string resource;
  int32_t amount = 0;
  std::string result_resource;
  int32_t amount_result = 0;
  std::string gacha;
  std::string event_name;

  static void Describe(platform::serial::Fields<InGameStaticModel>& f);
};

}  // namespace framework
