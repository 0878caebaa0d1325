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

  // Create and build. `spendResources` false neither tests nor pays a cost or a price; a
  // timed construction still takes its worker. The Internal forms run with recording off
  // inside other operations, so only the outer operation leaves a success record.
  virtual bool Create(const std::string& id, const std::string& templateId, bool spendResources = true);
  virtual bool CreateInternal(const std::string& id, const std::string& templateId, bool spendResources = true,
                              bool recordOperation = true);
  virtual bool CreateInstantly(const std::string& id, const std::string& templateId, bool spendResources = true);
  virtual bool CreateInstantlyInternal(const std::string& id, const std::string& templateId,
                                       bool spendResources = true, bool recordOperation = true);
  virtual bool Build(const std::string& id, int32_t level, bool spendResources = true);
  virtual bool BuildInternal(const std::string& id, int32_t level, bool spendResources = true,
                             bool recordOperation = true);
  virtual bool BuildInstantly(const std::string& id, int32_t level, bool spendResources = true);
  virtual bool BuildInstantlyInternal(const std::string& id, int32_t level, bool spendResources = true,
                                      bool recordOperation = true);

  // Completion, premium prices, cancel and destroy. A running construction builds
  // `level` + 1; the price and time operations clamp the level they are given.
  virtual bool HasEnoughResources(const std::string& resource, int32_t amount) const;
  virtual bool CheckBuildCompletion(const std::string& id);
  virtual bool CheckBuildCompletionInternal(const std::string& id, bool recordOperation = true);
  virtual int32_t CalculateBuildRemainingTime(const std::string& id, int32_t level);
  virtual int32_t CalculateBuildRemainingTimeInternal(const std::string& id, int32_t level,
                                                      bool recordOperation = true);
  virtual int32_t CalculateCreatePremiumCost(const std::string& templateId);
  virtual int32_t CalculateCreatePremiumCostInternal(const std::string& templateId, bool recordOperation = true);
  virtual int32_t CalculateBuildPremiumCost(const std::string& id, int32_t level);
  virtual int32_t CalculateBuildPremiumCostInternal(const std::string& id, int32_t level,
                                                    bool recordOperation = true);
  virtual int32_t CalculateFinishPremiumCost(const std::string& id, int32_t level);
  virtual int32_t CalculateFinishPremiumCostInternal(const std::string& id, int32_t level,
                                                     bool recordOperation = true);
  virtual bool FinishBuild(const std::string& id);
  virtual bool FinishBuildInternal(const std::string& id, bool recordOperation = true);
  virtual bool FinishBuildInstantly(const std::string& id, bool spendResources = true);
  virtual bool FinishBuildInstantlyInternal(const std::string& id, bool spendResources = true,
                                            bool recordOperation = true);
  virtual bool CancelBuild(const std::string& id);
  virtual bool CancelBuildInternal(const std::string& id, bool recordOperation = true);
  virtual bool Destroy(const std::string& id);
  virtual bool DestroyInternal(const std::string& id, bool recordOperation = true);

  // Production per hour, in doubles; clock differences are taken wide first.
  static double CalculateBoostedProduction(double production, int64_t lastCollectionTime, int64_t boostStartTime,
                                           int32_t boostDuration, double boostFactor, int64_t currentTime);
  static double CalculateRegularProduction(double production, int64_t lastCollectionTime, int64_t currentTime);
  static double CalculateProduction(double production, int64_t lastCollectionTime, int64_t boostStartTime,
                                    int32_t boostDuration, double boostFactor, int64_t currentTime);

  // Production, storage, collection and boost.
  virtual int32_t CalculateMaxCapacity(const std::string& resource) const;
  virtual int32_t CalculateCurrentAmount(const std::string& resource) const;
  virtual int32_t ProduceResources(const std::string& id);
  virtual int32_t ProduceResourcesInternal(const std::string& id, bool recordOperation = true);
  virtual int32_t ProduceCombinedResources(const std::string& id);
  virtual int32_t ProduceCombinedResourcesInternal(const std::string& id, bool recordOperation = true);
  virtual bool UpdateLastProductionTime(const std::string& id);
  virtual bool UpdateLastProductionTimeInternal(const std::string& id, bool recordOperation = true);
  virtual int32_t CollectResources(const std::string& id);
  virtual int32_t CollectResourcesInternal(const std::string& id, bool recordOperation = true);
  virtual int32_t RemoveResources(const std::string& id, int32_t amount);
  virtual int32_t RemoveResourcesInternal(const std::string& id, int32_t amount, bool recordOperation = true);
  virtual bool BoostProduction(const std::string& id);
  virtual bool BoostProductionInternal(const std::string& id, bool recordOperation = true);
  virtual int32_t CalculateRemainingBoostTime(const std::string& id);
  virtual bool UpdateBoostState(const std::string& id);
  virtual bool UpdateBoostStateInternal(const std::string& id, bool recordOperation = true);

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

  // An instance and its template, found for an operation on it.
  struct Subject {
    DataPointer data;
    TemplatePointer building;
    explicit operator bool() const { return building != nullptr; }
  };

  // Writes `record` as the last operation and answers `result`.
  template <class R>
  R Refuse(RecordPointer record, R result) {
    Keep(std::move(record));
    return result;
  }

 private:
  // The instance under `id` and its template; when either is missing its refusal (213,
  // then 211) is recorded and the subject is empty.
  Subject Find(const std::string& id);
  // The first checks of a creation, in order: the id (214, 215), the template (211) and the
  // gates of level 0 with the quantity test (204, 206, 205). Null when refused.
  TemplatePointer CheckNewInstance(const std::string& id, const std::string& templateId);
  // The first checks of an upgrade to `level`, in order: the instance (213), its state
  // (216), its template (211) and the gates without the quantity test (204, 205).
  Subject CheckUpgrade(const std::string& id, int32_t level);
  // A new instance at level -1, registered and counted; and its undoing.
  DataPointer Register(const std::string& id, const std::string& templateId);
  void Unregister(const std::string& id, const std::string& templateId);

  RecordPointer Error(int32_t code, std::string message, OptionalText dataId, OptionalText templateId, int64_t atTime);

  // Whether the warehouse covers both costs of `level`, summed where they name one resource.
  bool CanPay(const BuildingStaticModel& building, int64_t level) const;
  // Ends the running construction at its level; answers the level's experience.
  int32_t Complete(BuildingDynamicModel& data, const BuildingStaticModel& building);
  // The premium price of building `level` at once: its seconds and its two costs.
  int32_t PremiumPrice(const BuildingStaticModel& building, int64_t level) const;
  // Adds `produced` to the store and keeps the rest of `total` as time owed.
  void Credit(BuildingDynamicModel& data, const BuildingStaticModel& building, int32_t rate, double total,
              int64_t produced) const;
  // A success record that names one resource and its amount.
  RecordPointer ProductionRecord(const std::string& id, const BuildingDynamicModel& data, const std::string& resource,
                                 int32_t amount);

  RecordPointer _spare;
};

}  // namespace framework::morvane::buildings
