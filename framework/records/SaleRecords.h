#pragma once
// Sales offers and incremental sales as the server sends them. Times are Unix seconds
// in 64 bits, so they do not wrap in 2038; the JSON is the same.
#include <cstdint>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

struct SaleDynamicModel {
  virtual ~SaleDynamicModel() = default;
  std::string id;
  std::string in_app;  // the in-app record sold
  int64_t start_time = 0;
  int64_t end_time = 0;
  std::string sale_description;
  static void Describe(platform::serial::Fields<SaleDynamicModel>& f);
};

struct IncrementalSaleDynamicModel {
  virtual ~IncrementalSaleDynamicModel() = default;
  std::string id;
  std::string prize;  // what a purchase gives
  std::string type;   // the kind of offer
  int32_t amount = 0;
  int32_t limit = 0;
  std::string resource;  // paid with
  int32_t base_price = 0;
  int32_t by_purchase_multiplier = 0;
  int32_t times_purchased = 0;
  int64_t end_time = 0;
  static void Describe(platform::serial::Fields<IncrementalSaleDynamicModel>& f);
};

}  // namespace framework
