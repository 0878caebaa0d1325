/*
 * Carries out building operations locally first and then sends the matching call to the server.
 * Each operation that changes a building fills in an Operation, which says what to run, what to
 * apply and what to report, and hands it to Execute; collecting and producing have their own path.
 * The engine decides whether an operation succeeds and leaves a record of the resources and
 * experience involved, which is then applied to the user, the game data, the registry and the
 * building list. Inject must run first and Init next, since the rest relies on the engine and its
 * templates. A server failure is reported to analytics, and the handlers here undo nothing.
 */
#include "framework/meta/buildings/BuildingSystem.h"

#include <algorithm>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/util/RandomIdGenerator.h"
#include "framework/meta/characters/Character.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/meta/CallBoost.h"
#include "framework/server/meta/CallCancelLevelUp.h"
#include "framework/server/meta/CallCollect.h"
#include "framework/server/meta/CallCreate.h"
#include "framework/server/meta/CallCreateInstantly.h"
#include "framework/server/meta/CallCreateMainBuilding.h"
#include "framework/server/meta/CallFinishLevelUp.h"
#include "framework/server/meta/CallFinishLevelUpInstantly.h"
#include "framework/server/meta/CallLevelUp.h"
#include "framework/server/meta/CallLevelUpInstantly.h"
#include "framework/server/meta/CallProduce.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

using morvane::buildings::BuildingDynamicModel;
// Marks an unused resource slot in a template or record; such slots are skipped when amounts are
// applied or reported.
constexpr const char* NO_RESOURCE = "none";

std::string Code(int32_t code) { return " with error code " + std::to_string(code); }

}  // namespace

void BuildingSystem::Inject(platform::di::Container& container) {
  // TryResolve leaves a service empty when the container doesn't have it, so the other methods
  // test these pointers before use.
  _engine = container.TryResolve<Engine>();
  _buildingRegistry = container.TryResolve<IWarehouse<Building>>();
  _characterRegistry = container.TryResolve<IWarehouse<Character>>();
  _staticModel = container.TryResolve<IGameStaticModel>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
  _analytics = container.TryResolve<IAnalyticsProvider>();
  _user = container.TryResolve<UserController>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _calls = container.TryResolve<CallFactory>();
  _buildingFactory = container.TryResolve<Building::Factory>();
  // The engine is the one dependency used without a null test, so it must exist after this line.
  if (!_engine) _engine = std::make_shared<Engine>();
}

// ---- Set-up and synchronisation ----

void BuildingSystem::Init() {
  // The engine is emptied first so that a second Init doesn't keep templates or buildings from an
  // earlier user.
  _engine->Clear();
  if (_staticModel) {
    // Templates go in before the records that refer to them. The engine receives its own copies,
    // so the game data stays untouched by it.
    for (const std::string& id : _staticModel->Buildings())
      if (auto found = _staticModel->GetBuilding(id))
        _engine->buildings_templates.Set(id, std::make_shared<Building::StaticModel>(*found));
  }
  const auto records = _dynamicModel ? _dynamicModel->GetBuildingsArray()
                                     : std::vector<std::shared_ptr<BuildingDynamicModel>>();
  _engine->SetData(records);
  buildings.clear();
  for (const auto& record : records) {
    if (!record) continue;
    // A building already registered under this id is reused as it is, which keeps other holders of
    // the object valid.
    std::shared_ptr<Building> building = _buildingRegistry ? _buildingRegistry->Find(record->id) : nullptr;
    if (!building) {
      // The city screen walks this list every frame: it never holds an empty entry.
      const auto found = _staticModel ? _staticModel->GetBuilding(record->templateId) : nullptr;
      if (!found) {
        platform::Log::Error("#Buildings# Building " + record->id + " names no template " + record->templateId +
                             "; it is left out");
        continue;
      }
      // Without a factory a plain Building is made. Init then runs in both cases, so an override
      // of it in a derived class is reached too.
      building = _buildingFactory ? _buildingFactory->Create(found, record) : std::make_shared<Building>();
      building->Init(found, record);
      if (_buildingRegistry) _buildingRegistry->RegisterAndResolve(record->id, building);
    }
    buildings.push_back(std::move(building));
  }
  // The resource definitions are copied like the templates, skipping empty entries, and replace
  // the engine's set in one go.
  std::vector<std::shared_ptr<morvane::resources::ResourceStaticModel>> definitions;
  if (_staticModel)
    for (const auto& definition : _staticModel->GetResourcesArray())
      if (definition) definitions.push_back(std::make_shared<morvane::resources::ResourceStaticModel>(*definition));
  _engine->resources->InitWithArray(definitions);
}

// Without a server clock the engine's time becomes 0.
void BuildingSystem::UpdateTime() { _engine->UpdateTime(_serverTime ? _serverTime->GetServerTimestamp() : 0); }

// Copies the user's balances into the engine, which can then judge costs against current amounts.
// Without a user each resource is set to 0, and without game data the engine keeps the amounts it
// has.
void BuildingSystem::UpdateResources() {
  if (!_staticModel) return;
  for (const std::string& id : _staticModel->Resources())
    _engine->resources->Set(id, _user ? _user->GetResourceAmount(id) : 0);
}

void BuildingSystem::UpdateTimeAndResources() {
  UpdateTime();
  UpdateResources();
}

// ---- Applying records ----

void BuildingSystem::ApplyCosts(const OperationRecord& record) {
  // The engine has worked on its own copy of the balances; here the same costs reach the user's
  // real ones.
  if (!_user) return;
  // The two lists are parallel, entry i of one belonging to entry i of the other, and the loop
  // stops at the shorter.
  for (std::size_t i = 0; i < record.resources.size() && i < record.amounts.size(); ++i)
    if (record.amounts[i] != 0 && record.resources[i] != NO_RESOURCE)
      _user->AddResourceAmount(record.resources[i], -record.amounts[i]);
}

// Gives back resources, limited by storage: what doesn't fit is lost.
void BuildingSystem::ApplyRefunds(const OperationRecord& record) {
  if (!_user) return;
  for (std::size_t i = 0; i < record.resources.size() && i < record.amounts.size(); ++i) {
    const std::string& resource = record.resources[i];
    if (record.amounts[i] == 0 || resource == NO_RESOURCE) continue;
    // The warning doesn't stop the refund. A resource without a definition has no minimum
    // capacity, so the room depends on what the engine calculates.
    if (_staticModel && !_staticModel->GetResource(resource))
      platform::Log::Warning("#Buildings# The refund names a resource the game data does not define: " + resource);
    // With a capacity of 500 and 450 held there is room for 50, so a refund of 80 pays 50. A
    // balance already above the capacity gives room 0 instead of a negative number. The
    // subtraction is done in 64 bits so that it can't overflow.
    const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(GetMaxCapacity(resource)) -
                                                   _user->GetResourceAmount(resource));
    // The lower bound of 0 keeps a negative amount from taking resources away.
    const int64_t refund = std::clamp<int64_t>(record.amounts[i], 0, room);
    if (refund > 0) _user->AddResourceAmount(resource, static_cast<int32_t>(refund));
  }
}

// Brings a building the engine has just created into the rest of the game, so it must run after
// the engine's create has succeeded.
void BuildingSystem::AddBuilding(const std::string& id) {
  const auto record = _engine->GetData(id);
  if (!record) return;
  const auto found = _staticModel ? _staticModel->GetBuilding(record->templateId) : nullptr;
  auto building = _buildingFactory ? _buildingFactory->Create(found, record) : std::make_shared<Building>();
  building->Init(found, record);
  // From here on RecordOf finds the building, which the reply handlers of the create operations
  // need.
  if (_dynamicModel) _dynamicModel->SetBuilding(id, record);
  if (_buildingRegistry) _buildingRegistry->RegisterAndResolve(id, building);
  buildings.push_back(std::move(building));
}

// Removes the building from the list, the registry and the game data. It doesn't touch the engine,
// which has dropped the building before this is called.
void BuildingSystem::ForgetBuilding(const std::string& id) {
  std::erase_if(buildings, [&id](const std::shared_ptr<Building>& building) { return building->Id() == id; });
  if (_buildingRegistry) _buildingRegistry->Unregister(id);
  if (_dynamicModel) _dynamicModel->RemoveBuilding(id);
}

// Null when the game data, the registry, the record or the registered character is missing, and
// callers must allow for that.
std::shared_ptr<Character> BuildingSystem::MainCharacter() {
  // Looked up each time: another user's login replaces the record and its character.
  const auto record = _dynamicModel ? _dynamicModel->GetMainCharacter() : nullptr;
  return record && _characterRegistry ? _characterRegistry->Find(record->id) : nullptr;
}

void BuildingSystem::AddExperience(const OperationRecord& record) {
  if (record.xp == 0) return;
  // The setter takes the new total, so the earned points are added to the present ones first.
  if (const auto character = MainCharacter()) character->SetExperiencePoints(character->ExperiencePoints() + record.xp);
}

// Sends one event for each used slot of the record. The amount goes out as recorded, and the
// direction is told by the event type alone.
void BuildingSystem::SendResourceEvents(const OperationRecord& record, bool addition, const std::string& itemType,
                                        const std::string& itemId) const {
  if (!_analytics) return;
  const auto type = addition ? ResourceEvent::EType::Addition : ResourceEvent::EType::Substraction;
  for (std::size_t i = 0; i < record.resources.size() && i < record.amounts.size(); ++i)
    if (record.amounts[i] != 0 && record.resources[i] != NO_RESOURCE)
      _analytics->SendEvent(std::make_shared<ResourceEvent>(type, itemType, itemId,
                                                            static_cast<float>(record.amounts[i]), record.resources[i]));
}

// The code is appended to the text, as in "Failed to ... with error code 12".
void BuildingSystem::SendFailure(const std::string& name, const std::string& text, int32_t code) const {
  if (_analytics) _analytics->SendEvent(std::make_shared<ErrorEvent>(name, ErrorEvent::ESeverity::Error, text + Code(code)));
}

// Reads the game data, not the engine, and gives null for an unknown id.
std::shared_ptr<const BuildingDynamicModel> BuildingSystem::RecordOf(const std::string& id) const {
  return _dynamicModel ? _dynamicModel->GetBuilding(id) : nullptr;
}

// Analytics gets the template's name instead of its id; an unknown template gives empty text.
std::string BuildingSystem::TemplateNameOf(const std::string& templateId) const {
  const auto found = _staticModel ? _staticModel->GetBuilding(templateId) : nullptr;
  return found ? found->name : std::string();
}

// Used when the server's reply arrives: the building may have changed or gone since the call, and
// then no event is sent.
bool BuildingSystem::CommonValidateCallCreate(const BuildingDynamicModel* building,
                                              const std::string& templateId) const {
  if (!building || building->templateId != templateId) return false;
  // Created complete (level 0), or its first construction running (level -1).
  return building->bIsBuilding == 0 ? building->level == 0 : building->level == -1;
}

// ---- The six steps ----

int32_t BuildingSystem::Execute(const std::string& id, Operation operation) {
  // Tested before the engine runs, because an operation that can't be sent to the server must not
  // change anything locally.
  if (!operation.call) {
    platform::Log::Error("#Buildings# No call is registered for the operation on " + id + "; nothing changed");
    return ErrorCodes::NotImplemented;
  }
  // The engine judges costs and durations by its own time and balances, so both are refreshed
  // right before the run.
  UpdateTimeAndResources();
  const bool succeeded = operation.run();
  // A copy of the pointer, taken at once: the next operation replaces lastOperation, while the
  // reply handler below still needs this record.
  const Record record = _engine->lastOperation;
  // Leaves before anything is applied or sent. The engine's own error code is returned if it left
  // a record, otherwise BuildingsNone.
  if (!succeeded || !record) return record ? record->errorCode : static_cast<int32_t>(ErrorCodes::BuildingsNone);
  if (operation.apply == Apply::Costs) ApplyCosts(*record);
  if (operation.apply == Apply::Refunds) ApplyRefunds(*record);
  // Must come before the check below and before the call, so that the building is in the game data
  // when the reply is handled.
  if (operation.createsBuilding) AddBuilding(id);
  // A cancelled first construction leaves the engine; it leaves everywhere else too, or
  // the next Init would bring it back under construction.
  if (!_engine->GetData(id)) ForgetBuilding(id);

  // The server gets the same time the engine has just calculated with, so both sides work from one
  // moment.
  operation.call->Time(_engine->time);
  // Moved into a local because the handler keeps its own copy; the Operation ends with this
  // method.
  auto onOk = std::move(operation.onOk);
  operation.call->Call(
      [onOk, record](CallBase&) {
        // An operation may have no success handler; FinishBuild sets none.
        if (onOk) onOk(record);
      },
      [this, name = std::move(operation.failName), text = std::move(operation.failText)](CallBase& call) {
        // The text is built here, on failure, so a message that looks up the building sees its
        // state at that moment.
        SendFailure(name, text(), call.errorCode);
      });
  // The experience is granted on the engine's success and doesn't wait for the reply.
  if (operation.earnsExperience) AddExperience(*record);
  return record->errorCode;
}

int32_t BuildingSystem::Create(const std::string& id, const std::string& templateId, bool spendResources) {
  Operation operation;
  // The main building has a fixed id and a call of its own, which is given neither id nor template
  // here.
  if (id == _engine->main_building_id) {
    operation.call = _calls ? _calls->Create<CallCreateMainBuilding>() : nullptr;
  } else if (auto call = _calls ? _calls->Create<CallCreate>() : nullptr) {
    call->StaticId(templateId);
    call->Id(id);
    operation.call = call;
  }
  // Captures copies of the arguments, so the function doesn't depend on the caller's strings.
  operation.run = [=, this] { return _engine->Create(id, templateId, spendResources); };
  // When nothing is to be spent, the user's balances are left alone whatever amounts the record
  // lists.
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  operation.createsBuilding = true;
  operation.onOk = [this, id, templateId](const Record& record) {
    // Looked up again by id instead of being captured, so the check sees the building as it is at
    // the reply.
    const auto building = RecordOf(id);
    if (!CommonValidateCallCreate(building.get(), templateId)) return;
    SendResourceEvents(*record, false, "Build", TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_CREATE_FAILED";
  operation.failText = [templateId] { return "Failed to create building of type " + templateId; };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::CreateInstantly(const std::string& id, const std::string& templateId, bool spendResources) {
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallCreateInstantly>() : nullptr) {
    call->StaticId(templateId);
    call->Id(id);
    operation.call = call;
  }
  operation.run = [=, this] { return _engine->CreateInstantly(id, templateId, spendResources); };
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  operation.createsBuilding = true;
  operation.earnsExperience = true;
  operation.onOk = [this, id, templateId](const Record& record) {
    const auto building = RecordOf(id);
    // Stricter than the check for Create: an instant creation must be complete at level 0, so a
    // building still under construction sends no event.
    if (!CommonValidateCallCreate(building.get(), templateId) || building->bIsBuilding != 0) return;
    SendResourceEvents(*record, false, "Build", TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_CREATE_INSTANTLY_FAILED";
  operation.failText = [templateId] { return "Failed to create building of type " + templateId + " using premium"; };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::Build(const std::string& id, int32_t level, bool spendResources) {
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallLevelUp>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  // The caller passes the present level, and the engine is asked for the next: from level 2 the
  // target is 3. While the work runs the record still says 2.
  const int32_t target = level + 1;
  operation.run = [=, this] { return _engine->Build(id, target, spendResources); };
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  operation.onOk = [this, id, target](const Record& record) {
    const auto building = RecordOf(id);
    // Under construction towards the target, or completed at once for a duration of 0.
    if (!building || (building->bIsBuilding != 0 ? building->level != target - 1 : building->level != target)) return;
    SendResourceEvents(*record, false, "Build", TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_BUILD_FAILED";
  // Runs on failure and asks the engine for the template; a building that has gone leaves the
  // brackets empty.
  operation.failText = [this, id, level] {
    const auto building = _engine->GetData(id);
    return "Failed to upgrade building " + id + "(" + (building ? building->templateId : std::string()) +
           ") to level " + std::to_string(level);
  };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::BuildInstantly(const std::string& id, int32_t level, bool spendResources) {
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallLevelUpInstantly>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  const int32_t target = level + 1;
  operation.run = [=, this] { return _engine->BuildInstantly(id, target, spendResources); };
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  // The new level is reached at once, so its experience is due now; Build leaves that to the
  // finish operations.
  operation.earnsExperience = true;
  operation.onOk = [this, id, target](const Record& record) {
    const auto building = RecordOf(id);
    // There is no construction phase here, so the record must already show the target level with
    // nothing running.
    if (!building || building->level != target || building->bIsBuilding != 0) return;
    SendResourceEvents(*record, false, "Build", TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_BUILD_INSTANTLY_FAILED";
  operation.failText = [this, id, level] {
    const auto building = _engine->GetData(id);
    return "Failed to upgrade building " + id + "(" + (building ? building->templateId : std::string()) +
           ") to level " + std::to_string(level) + " using premium";
  };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::CancelBuild(const std::string& id) {
  // Read before the engine runs, since cancelling a first construction removes the record. The
  // template id and level are copied out because the record is shared and may change.
  const auto before = RecordOf(id);
  const std::string templateId = before ? before->templateId : std::string();
  // The level the building stands at once its construction is cancelled; -1 for a first
  // construction, whose cancel removes the building.
  const int32_t oldLevel = before ? before->level : -1;
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallCancelLevelUp>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  operation.run = [=, this] { return _engine->CancelBuild(id); };
  operation.apply = Apply::Refunds;
  operation.onOk = [this, id, templateId, oldLevel](const Record& record) {
    const auto building = RecordOf(id);
    // A cancelled upgrade from level 2 must stand at 2 again and be idle. A cancelled first
    // construction, with old level -1, sends no refund event.
    if (oldLevel < 0 || !building || building->level != oldLevel || building->bIsBuilding != 0) return;
    SendResourceEvents(*record, true, "Cancel", templateId);
  };
  operation.failName = "BUILDING_CANCEL_FAILED";
  operation.failText = [id, templateId] {
    return "Failed to cancel construction of building " + id + "(" + templateId + ")";
  };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::FinishBuild(const std::string& id, bool spendResources) {
  const auto before = RecordOf(id);
  const std::string templateId = before ? before->templateId : std::string();
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallFinishLevelUp>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  // The engine isn't told about spendResources; the flag just decides whether amounts in the
  // record are taken from the user.
  operation.run = [=, this] { return _engine->FinishBuild(id); };
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  operation.earnsExperience = true;
  // A finish moves no resources: its reply sends no events.
  operation.failName = "BUILDING_FINISH_FAILED";
  operation.failText = [id, templateId] {
    return "Failed to finish construction of building " + id + "(" + templateId + ")";
  };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::FinishBuildInstantly(const std::string& id, bool spendResources) {
  const auto before = RecordOf(id);
  const std::string templateId = before ? before->templateId : std::string();
  // The level expected after the finish, worked out before the run: an upgrade in progress at
  // level 2 ends at 3, and a first construction at -1 ends at 0.
  const int32_t finished = before ? before->level + 1 : 0;
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallFinishLevelUpInstantly>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  operation.run = [=, this] { return _engine->FinishBuildInstantly(id, spendResources); };
  operation.apply = spendResources ? Apply::Costs : Apply::Nothing;
  operation.earnsExperience = true;
  operation.onOk = [this, id, finished](const Record& record) {
    const auto building = RecordOf(id);
    // Compares with the level worked out beforehand, so a building that has since moved on sends
    // no event.
    if (!building || building->level != finished || building->bIsBuilding != 0) return;
    SendResourceEvents(*record, false, "Build", TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_FINISH_INSTANTLY_FAILED";
  operation.failText = [id, templateId] {
    return "Failed to finish building " + id + "(" + templateId + ") using premium";
  };
  return Execute(id, std::move(operation));
}

int32_t BuildingSystem::BoostProduction(const std::string& id) {
  const auto before = RecordOf(id);
  const std::string templateId = before ? before->templateId : std::string();
  Operation operation;
  if (auto call = _calls ? _calls->Create<CallBoost>() : nullptr) {
    call->Id(id);
    operation.call = call;
  }
  operation.run = [=, this] { return _engine->BoostProduction(id); };
  // A boost has no free variant, so its costs are applied on each success.
  operation.apply = Apply::Costs;
  operation.onOk = [this, id](const Record& record) {
    const auto building = RecordOf(id);
    if (!building || building->bIsBoosted == 0) return;
    // The prefix keeps boosts apart from constructions of the same building in the analytics
    // items.
    SendResourceEvents(*record, false, "Boost", "BOOST-" + TemplateNameOf(building->templateId));
  };
  operation.failName = "BUILDING_BOOST_FAILED";
  operation.failText = [id, templateId] {
    return "Failed to boost production of building " + id + "(" + templateId + ")";
  };
  return Execute(id, std::move(operation));
}

// ---- Production ----

int32_t BuildingSystem::CollectResources(const std::string& id) {
  // Doesn't go through Execute, because it runs two engine steps and returns the amount collected
  // instead of an error code. That makes 0 the answer both for an error and for nothing to
  // collect.
  UpdateTimeAndResources();
  const auto record = RecordOf(id);
  const auto found = record && _staticModel ? _staticModel->GetBuilding(record->templateId) : nullptr;
  if (!record || !found) {
    platform::Log::Error("#Buildings# No building " + id + " to collect from");
    return 0;
  }
  auto call = _calls ? _calls->Create<CallCollect>() : nullptr;
  // Checked before the engine produces or collects, so a missing call leaves the building as it
  // was.
  if (!call) {
    platform::Log::Error("#Buildings# No call is registered to collect from " + id + "; nothing changed");
    return 0;
  }
  // The template chooses how production is brought up to date; either way it must happen before
  // the collect, or the latest production would be missing from it.
  if (found->produce_when_full)
    _engine->ProduceResources(id);
  else
    _engine->ProduceCombinedResources(id);
  const int32_t collected = _engine->CollectResources(id);
  // Taken right after the collect, because the reply handler needs this step's record and a later
  // operation would replace it.
  const Record kept = _engine->lastOperation;
  const std::string templateId = found->id;
  call->Id(id);
  call->Time(_engine->time);
  call->Call(
      [this, kept, templateId](CallBase&) {
        if (kept) SendResourceEvents(*kept, true, "Collect", templateId);
      },
      [this, id, templateId](CallBase& failed) {
        SendFailure("BUILDING_COLLECT_FAILED",
                    "Failed to collect resources from building " + id + "(" + templateId + ")", failed.errorCode);
      });
  // Returned without regard to the reply, which is handled separately.
  return collected;
}

int32_t BuildingSystem::ProduceAndCollectResources(const std::string& id) {
  UpdateTimeAndResources();
  const auto record = RecordOf(id);
  if (!record) {
    platform::Log::Error("#Buildings# No building " + id + " to produce from");
    return 0;
  }
  // Copied now, so that the failure text doesn't depend on the record still existing.
  const std::string templateId = record->templateId;
  // The produce call is sent before the collect call that follows. Without a registered produce
  // call this part is skipped and the collect still goes ahead.
  if (auto call = _calls ? _calls->Create<CallProduce>() : nullptr) {
    call->Id(id);
    call->Time(_engine->time);
    // Success needs no handling here; the collect call reports the resources.
    call->Call(nullptr, [this, id, templateId](CallBase& failed) {
      SendFailure("BUILDING_PRODUCE_FAILED",
                  "Failed to produce resources from building " + id + "(" + templateId + ")", failed.errorCode);
    });
  }
  return CollectResources(id);
}

// ---- Queries ----

bool BuildingSystem::CheckBuildCompletion(const std::string& id) { return _engine->CheckBuildCompletion(id); }

// The remaining time depends on the clock, so the time alone is refreshed, not the balances.
int32_t BuildingSystem::CalculateBuildRemainingTime(const std::string& id, int32_t level) {
  UpdateTime();
  return _engine->CalculateBuildRemainingTime(id, level);
}

int32_t BuildingSystem::CalculateRemainingBoostTime(const std::string& id) {
  UpdateTime();
  return _engine->CalculateRemainingBoostTime(id);
}

bool BuildingSystem::UpdateBoostState(const std::string& id) {
  // Unlike the two time queries, this refreshes the balances too before the engine updates the
  // boost.
  UpdateTimeAndResources();
  return _engine->UpdateBoostState(id);
}

int32_t BuildingSystem::GetMaxCapacity(const std::string& resourceName) {
  const auto definition = _staticModel ? _staticModel->GetResource(resourceName) : nullptr;
  // The larger of the engine's calculated capacity and the resource's defined minimum: 300 against
  // a minimum of 500 gives 500. An undefined resource has a minimum of 0.
  return std::max(_engine->CalculateMaxCapacity(resourceName), definition ? definition->min_warehouse_capacity : 0);
}

// Relies on the resource definitions that Init gave to the engine.
int32_t BuildingSystem::GetPremiumForResource(const std::string& resourceName, int32_t amount) {
  return _engine->resources->CalculateConversionToPremium(resourceName, amount);
}

std::string BuildingSystem::GetNewBuildingId(const std::string& templateId) const {
  // The main building uses its template id as its building id, which is how Create recognises it.
  // Other templates get a newly generated id on each call, so the caller must keep the result.
  return templateId == _engine->main_building_id ? _engine->main_building_id : RandomIdGenerator::GenerateNewId();
}

}  // namespace framework
