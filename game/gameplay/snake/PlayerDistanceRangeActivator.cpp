/*
 * Compares the player's travelled distance with a list of ranges each frame and notifies an
 * entry's listeners when its state changes. Creation resolves the content's references into
 * listeners once; the frame update then works from those lists. _entries, _controllers and _active
 * are matched by index, so an entry must keep its place after creation.
 */
#include "game/gameplay/snake/PlayerDistanceRangeActivator.h"

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/core/LevelModel.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void RangeEntry::Describe(platform::serial::Fields<RangeEntry>& f) {
  f("level", &RangeEntry::level);
  f("startDistance", &RangeEntry::startDistance);
  f("endDistance", &RangeEntry::endDistance);
  f("controllers", &RangeEntry::controllers);
}

void PlayerDistanceRangeActivator::Describe(platform::serial::Fields<PlayerDistanceRangeActivator>& f) {
  f("_player", &PlayerDistanceRangeActivator::_player);
  f("_entries", &PlayerDistanceRangeActivator::_entries);
}

void PlayerDistanceRangeActivator::FindPlayer() {
  if (_player) return;
  if (ILevelRun* run = ILevelRun::Current())
    _player.Reset(dynamic_cast<PlayerControllerBase*>(run->Player()));
}

void PlayerDistanceRangeActivator::OnCreated() {
  FindPlayer();
  _controllers.assign(_entries.size(), {});
  // Entries begin as inactive without a Deactivate call, so an object that content leaves switched
  // on is not told otherwise until its range has been entered and left.
  _active.assign(_entries.size(), 0);
  for (size_t i = 0; i < _entries.size(); ++i)
    for (const platform::Ref<platform::Component>& ref : _entries[i].controllers) {
      platform::Component* component = ref.Get();
      if (!component) continue;
      auto* listener = dynamic_cast<IPlayerRangeController*>(component);
      // Content names objects: the object's first component that is one counts.
      if (!listener)
        if (auto* found = component->Owner().GetComponent<IPlayerRangeController>()) {
          listener = found;
          // The stored reference must follow the component that really is the listener, because
          // Switch uses it to tell whether the raw listener pointer is still alive.
          component = dynamic_cast<platform::Component*>(found);
        }
      if (!listener) {
        platform::Log::Warning(component->Owner().Name() + " does not implement IPlayerRangeController");
        continue;
      }
      _controllers[i].push_back({platform::Ref<platform::Component>(component), listener});
    }
}

void PlayerDistanceRangeActivator::Switch(size_t index, bool on) {
  // Set before the listeners run, so IsEntryActive already gives the new state when one of them
  // asks.
  _active[index] = on ? 1 : 0;
  for (const Controller& c : _controllers[index]) {
    // The component may have been destroyed since creation, which would leave the listener pointer
    // dangling.
    if (!c.component) continue;
    if (on) c.listener->Activate();
    else c.listener->Deactivate();
  }
}

void PlayerDistanceRangeActivator::OnFrame() {
  // The player is placed after the level's objects are made.
  FindPlayer();
  const PlayerControllerBase* player = _player.Get();
  ILevelRun* run = ILevelRun::Current();
  // Without a player, run or level the entries keep their last state; they are not switched off.
  if (!player || !run) return;
  const LevelModel* level = run->GetLevelModel();
  if (!level) return;
  const float distance = player->DistanceTraveled();
  for (size_t i = 0; i < _active.size() && i < _entries.size(); ++i) {
    const RangeEntry& e = _entries[i];
    // Both ends are inclusive. With ranges 50 to 80 and 80 to 120 on the same level, both entries
    // are active at exactly 80.
    const bool inRange = level->order == e.level && distance >= e.startDistance && distance <= e.endDistance;
    if (inRange != (_active[i] != 0)) Switch(i, inRange);
  }
}

}  // namespace game
