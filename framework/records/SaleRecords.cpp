/*
 * Binds the JSON keys of one-time and incremental sales to their members, with the line order
 * fixing the order of written keys.
 */
#include "framework/records/SaleRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void SaleDynamicModel::Describe(platform::serial::Fields<SaleDynamicModel>& f) {
  f("id", &SaleDynamicModel::id);
  f("in_app", &SaleDynamicModel::in_app);
  // Both time members are int64_t, and the binding takes its width from the member, so narrowing
  // one would break times past 2038 without any change here.
  f("start_time", &SaleDynamicModel::start_time);
  f("end_time", &SaleDynamicModel::end_time);
  f("sale_description", &SaleDynamicModel::sale_description);
}

void IncrementalSaleDynamicModel::Describe(platform::serial::Fields<IncrementalSaleDynamicModel>& f) {
  f("id", &IncrementalSaleDynamicModel::id);
  f("prize", &IncrementalSaleDynamicModel::prize);
  f("type", &IncrementalSaleDynamicModel::type);
  f("amount", &IncrementalSaleDynamicModel::amount);
  f("limit", &IncrementalSaleDynamicModel::limit);
  f("resource", &IncrementalSaleDynamicModel::resource);
  f("base_price", &IncrementalSaleDynamicModel::base_price);
  f("by_purchase_multiplier", &IncrementalSaleDynamicModel::by_purchase_multiplier);
  f("times_purchased", &IncrementalSaleDynamicModel::times_purchased);
  f("end_time", &IncrementalSaleDynamicModel::end_time);
}

}  // namespace framework
