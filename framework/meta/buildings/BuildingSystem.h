#pragma once
// The framework's face of the buildings rules engine. Every state-changing operation:
//   1. sets the engine's clock from the server clock and its amounts from the profile;
//   2. runs one engine operation and keeps the engine's record of it;
//   3. on failure answers the record's error code, and nothing else happens;
//   4. applies the record to the profile (costs, or a cancel's refund) and registers a
//      created building;
//   5. sends the matching server call ("Time" is the engine clock as decimal text);
//   6. adds the record's experience to the main character where the operation earns it,
//      and answers the record's error code (BuildingsNone).
// A reply is checked against the building's record before its resource events go to
// analytics; a failed call sends one error event. The local change is never undone here.
//
// The checks read the engine's records: a building under construction keeps its
// completed level (-1 before the first construction) until the construction completes.
//
// UserController and this system hold each other: both take the other from the
// container at injection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/kernel/data/IPremiumPriceSource.h"
#include "framework/meta/buildings/Building.h"
#include "framework/rules/buildings/BuildingOperationRecord.h"
#include "platform/di/Injectable.h"

namespace framework {

namespace morvane::buildings {
class BuildingsController;
}
class CallBuildingsBase;
class CallFactory;
class Character;
class IAnalyticsProvider;
class IGameDynamicModel;
class IGameStaticModel;
class ServerTimeController;
class UserController;

class BuildingSystem : public IPremiumPriceSource, public platform::di::IInjectable {
 public:
  using Engine = morvane::buildings::BuildingsController;
  using OperationRecord = morvane::buildings::records::BuildingOperationRecord;
  using Interfaces = std::tuple<IPremiumPriceSource>;

  ~BuildingSystem() override = default;

  void Inject(platform::di::Container& container) override;

  // Fills the engine from the game models: templates, placed buildings, resource
  // definitions. A placed building the building registry lacks is made from its record
  // and template and registered (skipped with an error line when its template is missing).
  void Init();

  int32_t Create(const std::string& id, const std::string& templateId, bool spendResources);
  int32_t CreateInstantly(const std::string& id, const std::string& templateId, bool spendResources);
  // `level` is the building's current level; both upgrade to level + 1.
  int32_t Build(const std::string& id, int32_t level, bool spendResources);
  int32_t BuildInstantly(const std::string& id, int32_t level, bool spendResources);
  // Gives back what the construction took, each resource only up to the room left below
  // its capacity: a cancel never takes resources away.
  int32_t CancelBuild(const std::string& id);
  int32_t FinishBuild(const std::string& id, bool spendResources);
  int32_t FinishBuildInstantly(const std::string& id, bool spendResources);
  // The amount collected; 0 with an error line, and nothing sent, for an id that names no
  // building.
  int32_t ProduceAndCollectResources(const std::string& id);
  virtual int32_t CollectResources(const std::string& id);
  int32_t BoostProduction(const std::string& id);

  // At the engine's clock as it is: the clock is not refreshed.
  bool CheckBuildCompletion(const std::string& id);
  int32_t CalculateBuildRemainingTime(const std::string& id, int32_t level);
  int32_t CalculateRemainingBoostTime(const std::string& id);
  bool UpdateBoostState(const std::string& id);
  // The larger of the storage of the built buildings and the definition's minimum.
  int32_t GetMaxCapacity(const std::string& resourceName);
  int32_t GetPremiumForResource(const std::string& resourceName, int32_t amount) override;
  std::string GetNewBuildingId(const std::string& templateId) const;

  void UpdateTime();
  void UpdateResources();
  void UpdateTimeAndResources();

  const std::vector<std::shared_ptr<Building>>& Buildings() const { return buildings; }
  const std::shared_ptr<Engine>& Controller() const { return _engine; }

 protected:
  // The creation check of a reply, on a given record.
  bool CommonValidateCallCreate(const morvane::buildings::BuildingDynamicModel* building,
                                const std::string& templateId) const;
  virtual void SendSyncErrorEvent() {}

  std::vector<std::shared_ptr<Building>> buildings;

 private:
  using Record = std::shared_ptr<const OperationRecord>;
  enum class Apply { Nothing, Costs, Refunds };
  // One state-changing operation, in the six steps above.
  struct Operation {
    std::shared_ptr<CallBuildingsBase> call;
    std::function<bool()> run;
    Apply apply = Apply::Nothing;
    bool createsBuilding = false;
    bool earnsExperience = false;
    std::function<void(const Record&)> onOk;
    std::string failName;
    std::function<std::string()> failText;  // before " with error code N"
  };

  int32_t Execute(const std::string& id, Operation operation);
  void ApplyCosts(const OperationRecord& record);
  void ApplyRefunds(const OperationRecord& record);
  void AddBuilding(const std::string& id);
  void AddExperience(const OperationRecord& record);
  std::shared_ptr<Character> MainCharacter();
  // Drops the building from the list, the registry and the dynamic model.
  void ForgetBuilding(const std::string& id);
  // One resource event per resource the record moved.
  void SendResourceEvents(const OperationRecord& record, bool addition, const std::string& itemType,
                          const std::string& itemId) const;
  void SendFailure(const std::string& name, const std::string& text, int32_t code) const;
  std::shared_ptr<const morvane::buildings::BuildingDynamicModel> RecordOf(const std::string& id) const;
  std::string TemplateNameOf(const std::string& templateId) const;

  std::shared_ptr<Engine> _engine;
  std::shared_ptr<IWarehouse<Building>> _buildingRegistry;
  std::shared_ptr<IWarehouse<Character>> _characterRegistry;
  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<IAnalyticsProvider> _analytics;
  std::shared_ptr<UserController> _user;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<Building::Factory> _buildingFactory;
};

}  // namespace framework
