#pragma once
// Watches the building registry every checkCycle seconds of frame time while enabled,
// and posts BuildingCreatedEvent for each building it has not seen and
// BuildingFinishedEvent for each construction that ended, finishing through the building
// system those whose time ran out. Created disabled: a host that wants building events
// calls Enable. A building is examined for finishing from the check after it was first
// seen. Steady-state checks allocate nothing.
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/buildings/Building.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"

namespace framework {

class BuildingSystem;
class IMessageBusGlobalSubscriber;

struct BuildingCreatedEvent : IMessageBusEvent {
  explicit BuildingCreatedEvent(std::shared_ptr<Building> entity) : building(std::move(entity)) {}
  std::shared_ptr<Building> building;
};

struct BuildingFinishedEvent : IMessageBusEvent {
  explicit BuildingFinishedEvent(std::shared_ptr<Building> entity) : building(std::move(entity)) {}
  std::shared_ptr<Building> building;
};

class BuildingsEventsDispatcher : public platform::di::IInjectable,
                                  public platform::di::IInitializable,
                                  public platform::di::ITickable {
 public:
  struct BuildingStateNode {
    std::string id;  // not filled
    bool isBuilding = false;
  };

  void Inject(platform::di::Container& container) override;
  void Initialize() override;
  void Tick() override;
  void Enable();
  void Disable() { _enabled = false; }
  bool IsEnabled() const { return _enabled; }

  void CheckForEvents();
  void UpdateHistory();
  void CheckIsNew(const std::shared_ptr<Building>& building);
  void CheckFinishedBuilding(const std::shared_ptr<Building>& building);

  float checkCycle = 1.0f;

 private:
  std::shared_ptr<IWarehouse<Building>> _buildings;
  std::shared_ptr<IMessageBusGlobalSubscriber> _bus;
  std::shared_ptr<BuildingSystem> _buildingSystem;
  bool _initialized = false;
  bool _enabled = false;
  float _timeElapsed = 0.0f;
  // Entries of buildings that left the registry stay.
  std::unordered_map<std::string, BuildingStateNode> _history;
};

}  // namespace framework
