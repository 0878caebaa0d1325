/*
 * Describes both operation records to the serializer by pairing text keys with member pointers;
 * the building record brings in the general outcome fields through its base and adds its own.
 */
#include "framework/rules/buildings/BuildingOperationRecord.h"
#include "framework/rules/buildings/OperationRecord.h"
#include "platform/serial/Serial.h"

namespace framework::morvane::records {

void OperationRecord::Describe(platform::serial::Fields<OperationRecord>& f) {
  f("time", &OperationRecord::time);
  f("success", &OperationRecord::success);
  f("message", &OperationRecord::message);
  f("errorCode", &OperationRecord::errorCode);
}

}  // namespace framework::morvane::records

namespace framework::morvane::buildings::records {

void BuildingOperationRecord::Describe(platform::serial::Fields<BuildingOperationRecord>& f) {
  using M = BuildingOperationRecord;
  // The fields below cover only this type's own members, so without this call time, success,
  // message and errorCode would go undescribed here.
  f.Base<morvane::records::OperationRecord>();
  f("buildingDataId", &M::buildingDataId);
  f("buildingTemplateId", &M::buildingTemplateId);
  f("resources", &M::resources);
  f("amounts", &M::amounts);
  f("xp", &M::xp);
}

}  // namespace framework::morvane::buildings::records
