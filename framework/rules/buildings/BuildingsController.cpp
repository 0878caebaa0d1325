/*
 * Keeps building templates and placed instances by id, answers whether something may be built, and
 * builds the records that report how an operation went. Init or SetTemplates supplies the
 * templates and SetData the instances; Init goes before SetData because it resets the per-template
 * counters that SetData raises. The build gates each test one limit, so a caller has to combine
 * them, and the worker and cost checks read the shared warehouse through Bank. Records start in
 * NewRecord, are filled by Error or NewSuccess, and become lastOperation through Keep, which may
 * hand the record it displaces back to NewRecord for reuse.
 */
#include "framework/rules/buildings/BuildingsController.h"

#include <algorithm>
#include <utility>

#include "framework/rules/buildings/ControllerDetail.h"
#include "framework/rules/resources/RecordArray.h"
#include "framework/rules/resources/Tables.h"
#include "framework/server/ErrorCodes.h"
#include "platform/core/Errors.h"

namespace framework::morvane::buildings {

namespace {

using detail::NONE;

// An absent id prints as "null" in messages, while a present but empty one prints as nothing, so
// the two stay distinguishable.
std::string Text(OptionalText text) { return text ? std::string(*text) : std::string("null"); }

// Makes the record own its text, so it does not depend on the caller's string staying alive.
// Absent stays absent instead of turning into an empty string.
std::optional<std::string> Copy(OptionalText text) {
  return text ? std::optional<std::string>(std::in_place, *text) : std::nullopt;
}

// Plain range checks keep the answer independent of the locale, and bytes outside ASCII never
// count as letters.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Starting with a warehouse of its own lets Bank work before anyone assigns a shared one.
BuildingsController::BuildingsController() : resources(std::make_shared<Warehouse>()) {}

BuildingsController::~BuildingsController() = default;

// ---- Registry ----

platform::serial::Result BuildingsController::Init(std::string_view buildingsJson) {
  // Parsing goes into a local list, so a failed read returns before the registry or the counters
  // change.
  std::vector<TemplatePointer> loaded;
  platform::serial::Result result = ReadRecordArray(buildingsJson, loaded);
  if (!result.ok()) return result;
  for (const TemplatePointer& building : loaded) {
    buildings_templates.Set(building->id, building);
    // The counter restarts at 0 even if instances of this template are already registered, hence
    // the need to load templates before instances.
    buildings_type_quantities[building->id] = 0;
  }
  return result;
}

// The order matters: ClearData walks the templates to find which counters to erase, so emptying
// the templates first would leave those counters behind.
void BuildingsController::Clear() {
  ClearData();
  ClearTemplates();
}

void BuildingsController::ClearTemplates() { buildings_templates.Clear(); }

void BuildingsController::ClearData() {
  buildings_data.clear();
  // Counters are erased, not zeroed; QuantityOf reads a missing counter as 0, so callers see no
  // difference. Only ids that still have a registered template are visited.
  for (const auto& [id, building] : buildings_templates) buildings_type_quantities.erase(id);
}

// Adds to the templates already present and skips null entries. Counters are left alone, so a
// template added here has none until SetData registers its first instance.
void BuildingsController::SetTemplates(const std::vector<TemplatePointer>& templates) {
  for (const TemplatePointer& building : templates)
    if (building) buildings_templates.Set(building->id, building);
}

void BuildingsController::SetData(const std::vector<DataPointer>& buildings) {
  for (const DataPointer& data : buildings) {
    if (!data) continue;
    // Skipping here also skips the counter, so a repeated id is counted once: two records with id
    // "a1" raise their template's quantity by 1, not 2.
    if (!buildings_data.try_emplace(data->id, data).second) continue;  // the registered record stays
    // The subscript creates the counter at 0 when needed, so an instance is counted even if its
    // template is not registered.
    ++buildings_type_quantities[data->templateId];
  }
}

int32_t BuildingsController::QuantityOf(const std::string& templateId) const {
  auto it = buildings_type_quantities.find(templateId);
  return it == buildings_type_quantities.end() ? 0 : it->second;
}

BuildingsController::TemplatePointer BuildingsController::GetTemplate(const std::string& id) const {
  return buildings_templates.Find(id);
}

// Returns null for an unknown id; callers must test the pointer before using it.
BuildingsController::DataPointer BuildingsController::GetData(const std::string& id) const {
  auto it = buildings_data.find(id);
  return it == buildings_data.end() ? nullptr : it->second;
}

void BuildingsController::RemoveData(const std::string& id) { buildings_data.erase(id); }

// Every id is followed by a comma, the last one included: templates a and b give "[a,b,]", and no
// templates give "[]".
std::string BuildingsController::TemplatesList() const {
  std::string list = "[";
  for (const auto& [id, building] : buildings_templates) {
    list += id;
    list += ',';
  }
  list += ']';
  return list;
}

// The stored value stamps success records and those errors whose generator takes no time argument,
// so it should be current before an operation is recorded.
void BuildingsController::UpdateTime(int64_t seconds) { time = seconds; }

// One letter anywhere is enough: "b12" passes, while "123" and the empty id fail. Uniqueness is a
// separate question, answered by IsIdAvailable.
bool BuildingsController::IsValidId(std::string_view id) const {
  return std::any_of(id.begin(), id.end(), IsAsciiLetter);
}

bool BuildingsController::IsIdAvailable(const std::string& id) const {
  return buildings_data.find(id) == buildings_data.end();
}

// ---- Workers and build gates ----

int32_t BuildingsController::CalculateWorkerCapacity(const std::string& workerId) const {
  // Summed in 64 bits so that many large entries cannot overflow before the final clamp to 32
  // bits.
  int64_t capacity = 0;
  for (const auto& [id, data] : buildings_data) {
    if (!data || data->level < 0) continue;
    const TemplatePointer building = GetTemplate(data->templateId);
    if (!building) continue;
    // The index is fitted to the storage list and then reused for the produced list, so both
    // entries come from the same level.
    const int64_t i = ClampIndex(building->resource_storage, data->level);
    if (EntryAt(building->resource_produced, i, NONE) == workerId) capacity += EntryAt(building->resource_storage, i);
  }
  return ClampToInt32(capacity);
}

// Each instance under construction occupies one worker of the kind its template requires, so this
// is a count of instances and not a warehouse amount.
int32_t BuildingsController::CalculateWorkersInUse(const std::string& workerId) const {
  int32_t used = 0;
  for (const auto& [id, data] : buildings_data) {
    if (!data || data->bIsBuilding != 1) continue;
    const TemplatePointer building = GetTemplate(data->templateId);
    if (building && building->worker_required == workerId) ++used;
  }
  return used;
}

// The flag changes the answer as well as the reporting. With 2 workers used, capacity 2 and 1 in
// the warehouse, the result is true without the flag and false with it. An error record is kept
// only when capacity is exhausted; an empty warehouse returns false without one.
bool BuildingsController::IsWorkerAvailable(const std::string& workerId, bool recordOperation) {
  // Without the flag only the warehouse decides, so neither instance scan is needed.
  if (!recordOperation) return Bank().Get(workerId) > 0;
  const int32_t used = CalculateWorkersInUse(workerId);
  const int32_t capacity = CalculateWorkerCapacity(workerId);
  if (used < capacity) return Bank().Get(workerId) > 0;
  Keep(GenerateAllWorkersUsedError(used, capacity, Bank().Get(workerId)));
  return false;
}

// Takes one unit out of the warehouse without testing availability here, so call IsWorkerAvailable
// first. Each use needs one matching FreeWorker, or the warehouse amount drifts.
void BuildingsController::UseWorker(const std::string& workerId) { Bank().Spend(workerId, 1); }

void BuildingsController::FreeWorker(const std::string& workerId) { Bank().Store(workerId, 1); }

// False also covers an unknown template, so it does not prove that the template exists.
bool BuildingsController::RequiresWorker(const std::string& templateId) const {
  const TemplatePointer building = GetTemplate(templateId);
  return building && building->worker_required != NONE;
}

bool BuildingsController::CanBeBuiltByQuantity(const std::string& templateId) const {
  const TemplatePointer building = GetTemplate(templateId);
  if (!building || building->max_per_main_building_level.empty()) return false;
  const DataPointer main = GetData(main_building_id);
  // Without a main building, -1 goes through the same clamp, so its absence alone does not refuse
  // the build.
  const int64_t i = ClampIndex(building->max_per_main_building_level, main ? main->level : -1);
  // The comparison is strict because the quantity excludes the building about to be added: with a
  // limit of 2, one existing building passes and two do not.
  return QuantityOf(templateId) < EntryAt(building->max_per_main_building_level, i);
}

// Without a main building the answer is false, even when the requirement is 0.
bool BuildingsController::CanBeBuiltByLevel(const std::string& templateId, int32_t level) const {
  const DataPointer main = GetData(main_building_id);
  return main && main->level >= GetMainBuildingRequirement(templateId, level);
}

bool BuildingsController::CanBeBuiltByResources(const std::string& templateId, int32_t level) const {
  const TemplatePointer building = GetTemplate(templateId);
  // The first cost list defines which levels exist, counted from 0: three entries allow levels 0
  // to 2 and refuse level 3.
  if (!building || level < 0 || level >= static_cast<int64_t>(building->build_cost_1.size())) return false;
  const Warehouse& bank = Bank();
  return bank.Get(EntryAt(building->build_resource_1, level, NONE)) >= EntryAt(building->build_cost_1, level) &&
         bank.Get(EntryAt(building->build_resource_2, level, NONE)) >= EntryAt(building->build_cost_2, level);
}

// An unknown template or one without a requirement list demands level 0. Levels past the end
// repeat the last entry: with 0, 1, 3, level 5 requires 3.
int32_t BuildingsController::GetMainBuildingRequirement(const std::string& templateId, int32_t level) const {
  const TemplatePointer building = GetTemplate(templateId);
  if (!building || !building->main_building_requeriment) return 0;
  // The reference points into the template, which the local pointer keeps alive until the return.
  const std::vector<int32_t>& requirement = *building->main_building_requeriment;
  const int64_t last = static_cast<int64_t>(requirement.size()) - 1;
  // Only the upper end is limited here. A negative level, or the -1 that an empty list produces,
  // is left for EntryAt to handle.
  return EntryAt(requirement, std::min<int64_t>(level, last));
}

// ---- Error records ----

BuildingsController::RecordPointer BuildingsController::Error(int32_t code, std::string message, OptionalText dataId,
                                                              OptionalText templateId, int64_t atTime) {
  RecordPointer record = NewRecord();
  record->time = atTime;
  record->success = false;
  record->message = std::move(message);
  record->errorCode = code;
  record->buildingDataId = Copy(dataId);
  record->buildingTemplateId = Copy(templateId);
  return record;
}

// The instance id stays unset, as only the template is known to be at fault;
// GenerateMissingDataError does the reverse.
BuildingsController::RecordPointer BuildingsController::GenerateMissingTemplateError(OptionalText templateId,
                                                                                     int64_t atTime) {
  return Error(ErrorCodes::BuildingsInvalidTemplateId, "Missing template with id " + Text(templateId), std::nullopt,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateMissingDataError(OptionalText dataId, int64_t atTime) {
  return Error(ErrorCodes::BuildingsInvalidInstanceId, "Missing instance with id " + Text(dataId), dataId,
               std::nullopt, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateMissingMainBuildingError(OptionalText dataId,
                                                                                         OptionalText templateId,
                                                                                         int64_t atTime) {
  return Error(ErrorCodes::BuildingsMainBuildingMissing,
               "Missing main building to build " + Text(dataId) + " with template " + Text(templateId), dataId,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateMaxQuantityReachedError(OptionalText dataId,
                                                                                        OptionalText templateId,
                                                                                        int64_t atTime) {
  return Error(ErrorCodes::BuildingsMaxQuantityReached,
               "Max amount of buildings of type " + Text(templateId) + " when building " + Text(dataId), dataId,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateInvalidDefinitionError(OptionalText dataId,
                                                                                       OptionalText templateId,
                                                                                       int64_t atTime) {
  return Error(ErrorCodes::BuildingsInvalidDefinition,
               "Building construction definition with template " + Text(templateId) + " is invalid.", dataId,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateMaxLevelReachedError(OptionalText dataId,
                                                                                     OptionalText templateId,
                                                                                     int64_t atTime) {
  return Error(ErrorCodes::BuildingsMaxLevelReached,
               "Building " + Text(dataId) + " with template " + Text(templateId) + " has reached max level.", dataId,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateNoResourcesError(OptionalText dataId,
                                                                                 OptionalText templateId,
                                                                                 int64_t atTime) {
  return Error(ErrorCodes::BuildingsNoResources,
               "Not enough resource to build " + Text(dataId) + " with template " + Text(templateId), dataId,
               templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateNoProductionError(OptionalText dataId,
                                                                                  OptionalText templateId,
                                                                                  int64_t atTime) {
  return Error(ErrorCodes::BuildingsNoProduction,
               "Building " + Text(dataId) + " with template " + Text(templateId) + " has no production defined.",
               dataId, templateId, atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateInvalidOperationError(OptionalText dataId,
                                                                                      OptionalText templateId,
                                                                                      int64_t atTime) {
  return Error(ErrorCodes::BuildingsInvalidOperation,
               "Invalid operation over " + Text(dataId) + " with template " + Text(templateId), dataId, templateId,
               atTime);
}

BuildingsController::RecordPointer BuildingsController::GenerateInvalidMainBuildingLevelError(OptionalText dataId,
                                                                                              OptionalText templateId,
                                                                                              int64_t atTime) {
  return Error(ErrorCodes::BuildingsInvalidMainBuildingLevel,
               "Main building level requirement not met by " + Text(dataId) + " with template " + Text(templateId),
               dataId, templateId, atTime);
}

// The rejected id is reported as the instance id, and the time is the controller's own, since no
// time is passed in.
BuildingsController::RecordPointer BuildingsController::GenerateInvalidIdError(OptionalText id) {
  return Error(ErrorCodes::BuildingsInvalidId,
               "Id " + Text(id) + " is not valid for new buildings. It should contain at least a letter.", id,
               std::nullopt, time);
}

BuildingsController::RecordPointer BuildingsController::GenerateIdUsedError(OptionalText id) {
  return Error(ErrorCodes::BuildingUsedId,
               "Id " + Text(id) + " is already in use by another building. Use unique Ids.", id, std::nullopt, time);
}

BuildingsController::RecordPointer BuildingsController::GenerateInvalidStateError(OptionalText dataId,
                                                                                  OptionalText templateId) {
  return Error(ErrorCodes::BuildingStateInvalid,
               "Building " + Text(dataId) + " with template " + Text(templateId) +
                   " is in a state where the operation can't be performed.",
               dataId, templateId, time);
}

BuildingsController::RecordPointer BuildingsController::GenerateWorkerNotAvailableError(OptionalText dataId,
                                                                                        OptionalText templateId,
                                                                                        int64_t atTime) {
  return Error(ErrorCodes::BuildingsWorkerNotAvailable,
               "Building " + Text(dataId) + " with template " + Text(templateId) +
                   " needs a worker but there is none available.",
               dataId, templateId, atTime);
}

// Concerns no single building, so both ids are stored as present but empty strings, not left
// unset. With 2 used, capacity 2 and 1 in the warehouse, the text holds "2/2" and ends in "= 1".
BuildingsController::RecordPointer BuildingsController::GenerateAllWorkersUsedError(int32_t currentWorkersUsed,
                                                                                    int32_t workersCapacity,
                                                                                    int32_t workersInResources) {
  // The message ends on its number: there is no closing parenthesis.
  return Error(ErrorCodes::BuildingsMaxWorkersUsed,
               "There are " + std::to_string(currentWorkersUsed) + "/" + std::to_string(workersCapacity) +
                   " workers being used, so no more workers can be used. (Workers in resources = " +
                   std::to_string(workersInResources),
               std::string_view(), std::string_view(), time);
}

// ---- Records ----

Warehouse& BuildingsController::Bank() const {
  // The pointer is tested on every call, so a null warehouse raises an error at the point of use
  // in whichever method needed it.
  if (!resources) throw platform::MisuseError("BuildingsController: `resources` holds no warehouse");
  return *resources;
}

BuildingsController::RecordPointer BuildingsController::NewRecord() {
  // Moving the spare out empties the slot, so the same object cannot be handed out twice.
  RecordPointer record = std::move(_spare);
  // A spare that someone else also holds must not be rewritten, so a fresh record is made instead.
  if (!record || record.use_count() != 1) return std::make_shared<BuildingOperationRecord>();
  // A reused record still carries its previous contents, so every field is reset. A field added to
  // the record type needs a reset here too, or old values would leak into new results.
  record->time = 0;
  record->success = false;
  record->message.reset();
  record->errorCode = 0;
  record->buildingDataId.reset();
  record->buildingTemplateId.reset();
  record->resources.clear();
  record->amounts.clear();
  record->xp = 0;
  return record;
}

// Stamps the record with the controller's time. Resources, amounts and xp are left empty or zero
// for the caller to fill in.
BuildingsController::RecordPointer BuildingsController::NewSuccess(OptionalText dataId, OptionalText templateId) {
  RecordPointer record = NewRecord();
  record->time = time;
  record->success = true;
  record->errorCode = ErrorCodes::BuildingsNone;
  record->buildingDataId = Copy(dataId);
  record->buildingTemplateId = Copy(templateId);
  return record;
}

// Publishes a record as the latest result. Anyone who wants the previous one beyond this call must
// hold a shared pointer to it; a bare reference could see the object refilled.
void BuildingsController::Keep(RecordPointer record) {
  // The old record is moved out before the assignment, so that its use count can be checked below
  // without lastOperation adding to it.
  std::shared_ptr<const BuildingOperationRecord> retired = std::move(lastOperation);
  lastOperation = std::move(record);
  // Nobody else can see the retired record, so it may be filled again as a new one.
  if (retired && retired.use_count() == 1) _spare = std::const_pointer_cast<BuildingOperationRecord>(retired);
}

}  // namespace framework::morvane::buildings
