#pragma once
// Switches level objects on while the player's travelled distance lies in a range of a
// given level, and off outside it.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class PlayerControllerBase;

// A level object that the range activator switches.
class IPlayerRangeController {
 public:
  virtual ~IPlayerRangeController() = default;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
};

struct RangeEntry {
  int level = 0;  // the level's order number
  float startDistance = 0;
  float endDistance = 0;
  std::vector<platform::Ref<platform::Component>> controllers;
  static void Describe(platform::serial::Fields<RangeEntry>& f);
};

class PlayerDistanceRangeActivator : public platform::Component {
 public:
  platform::Ref<PlayerControllerBase> _player;
  std::vector<RangeEntry> _entries;

  bool IsEntryActive(size_t index) const { return index < _active.size() && _active[index] != 0; }
  static void Describe(platform::serial::Fields<PlayerDistanceRangeActivator>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  struct Controller {
    platform::Ref<platform::Component> component;  // the listener lives as long as this
    IPlayerRangeController* listener = nullptr;
  };
  void Switch(size_t index, bool on);
  void FindPlayer();

  std::vector<std::vector<Controller>> _controllers;
  std::vector<uint8_t> _active;
};

}  // namespace game
