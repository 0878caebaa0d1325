#pragma once
// The buildings rules engine: templates, placed buildings and a resources warehouse, and
// every rule of creating, upgrading, finishing, cancelling, destroying, working,
// producing and boosting them. In memory and synchronous; time enters only through
// UpdateTime, so the same calls give the same results on every machine.
//
// Each operation leaves its outcome in `lastOperation`: its own success record or the
// error record of the check that refused it. Refusals answer false, 0 or -1 and change
// nothing else; they never throw. Every operation is virtual and the engine calls its own
// operations through them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/rules/buildings/BuildingDynamicModel.h"
#include "framework/rules/buildings/BuildingOperationRecord.h"
#include "framework/rules/buildings/BuildingStaticModel.h"
#include "framework/rules/resources/OrderedRegistry.h"
#include "framework/rules/resources/ResourcesWarehouse.h"
#include "platform/serial/Context.h"

namespace framework::morvane::buildings {

using Warehouse = morvane::resources::ResourcesWarehouse;
using records::BuildingOperationRecord;
// A text argument of the record builders; an absent one is written "null".
using OptionalText = std::optional<std::string_view>;

class BuildingsController {
 public:
  using TemplatePointer = std::shared_ptr<BuildingStaticModel>;
  using DataPointer = std::shared_ptr<BuildingDynamicModel>;
  using RecordPointer = std::shared_ptr<BuildingOperationRecord>;

  BuildingsController();
  virtual ~BuildingsController();
  BuildingsController(const BuildingsController&) = delete;
  BuildingsController& operator=(const BuildingsController&) = delete;

  // Registries hold shared records: a caller keeps seeing the engine's changes to an
  // instance, and a change to a template shows in the next operation.
  OrderedRegistry<BuildingStaticModel> buildings_templates;
  std::unordered_map<std::string, DataPointer> buildings_data;
  // Instances of each template the engine counted (Init resets, creation and SetData
  // add, Destroy subtracts, RemoveData leaves it).
  std::unordered_map<std::string, int32_t> buildings_type_quantities;
  std::string main_building_id = "MAIN_BUILDING";
  int64_t time = 0;  // whole seconds, set only by UpdateTime
  std::shared_ptr<Warehouse> resources;
  // Replaced by a new record at each recording, never changed; null until the first.
  std::shared_ptr<const BuildingOperationRecord> lastOperation;

  // Registry. Init loads a JSON array of templates all or nothing: a text that does not
  // parse, is not an array of objects or has a member of the wrong type loads nothing.
  virtual platform::serial::Result Init(std::string_view buildingsJson);
  virtual void Clear();
  virtual void ClearTemplates();
  virtual void ClearData();
  virtual void SetTemplates(const std::vector<TemplatePointer>& templates);
  virtual void SetData(const std::vector<DataPointer>& buildings);
  virtual int32_t QuantityOf(const std::string& templateId) const;
  virtual TemplatePointer GetTemplate(const std::string& id) const;
  virtual DataPointer GetData(const std::string& id) const;
  virtual void RemoveData(const std::string& id);
  virtual std::string TemplatesList() const;
  virtual void UpdateTime(int64_t seconds);
  // True when the id holds an ASCII letter anywhere.
  virtual bool IsValidId(std::string_view id) const;
  virtual bool IsIdAvailable(const std::string& id) const;

  // Workers and build gates.
  virtual int32_t CalculateWorkerCapacity(const std::string& workerId) const;
  virtual int32_t CalculateWorkersInUse(const std::string& workerId) const;
  // Without the flag: whether the warehouse holds a unit of the worker. With it, every
  // provided worker in use is refused with its record first.
  virtual bool IsWorkerAvailable(const std::string& workerId, bool recordOperation = false);
  virtual void UseWorker(const std::string& workerId);
  virtual void FreeWorker(const std::string& workerId);
  virtual bool RequiresWorker(const std::string& templateId) const;
  virtual bool CanBeBuiltByQuantity(const std::string& templateId) const;
  virtual bool CanBeBuiltByLevel(const std::string& templateId, int32_t level) const;
  virtual bool CanBeBuiltByResources(const std::string& templateId, int32_t level) const;
  virtual int32_t GetMainBuildingRequirement(const std::string& templateId, int32_t level) const;

  // Error records. Each answers a new record with `success` false; the caller stores it.
  virtual RecordPointer GenerateMissingTemplateError(OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateMissingDataError(OptionalText dataId, int64_t atTime);
  virtual RecordPointer GenerateMissingMainBuildingError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateMaxQuantityReachedError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateInvalidDefinitionError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateMaxLevelReachedError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateNoResourcesError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateNoProductionError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateInvalidOperationError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateInvalidMainBuildingLevelError(OptionalText dataId, OptionalText templateId,
                                                              int64_t atTime);
  virtual RecordPointer GenerateInvalidIdError(OptionalText id);
  virtual RecordPointer GenerateIdUsedError(OptionalText id);
  virtual RecordPointer GenerateInvalidStateError(OptionalText dataId, OptionalText templateId);
  virtual RecordPointer GenerateWorkerNotAvailableError(OptionalText dataId, OptionalText templateId, int64_t atTime);
  virtual RecordPointer GenerateAllWorkersUsedError(int32_t currentWorkersUsed, int32_t workersCapacity,
                                                    int32_t workersInResources);

 protected:
  // The warehouse; a caller that emptied `resources` misused the engine.
  Warehouse& Bank() const;

  // A blank record to fill: the one retired by the last recording when nobody else holds
  // it, so steady operation allocates no records.
  RecordPointer NewRecord();
  // A success record of `dataId` and `templateId` at the clock.
  RecordPointer NewSuccess(OptionalText dataId, OptionalText templateId);
  // Makes `record` the last operation.
  void Keep(RecordPointer record);

 private:
  RecordPointer Error(int32_t code, std::string message, OptionalText dataId, OptionalText templateId, int64_t atTime);

  RecordPointer _spare;
};

}  // namespace framework::morvane::buildings
