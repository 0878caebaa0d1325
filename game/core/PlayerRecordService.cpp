/*
 * Holds the live player record and passes its changes through Changed, which marks the record
 * dirty and tells the listeners the caller's reason. Refused or empty changes to coins return
 * before that call, so they cause neither a save nor a notice. Load and Save clear the dirty flag,
 * which SaveIfDirty consults.
 */
#include "game/core/PlayerRecordService.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/engine/Instance.h"

namespace game {

PlayerRecordService* PlayerRecordService::Instance() {
  IPlayerRecordOwner* owner = platform::Instance<IPlayerRecordOwner>::Get();
  return owner ? &owner->RecordService() : nullptr;
}

PlayerRecordService::PlayerRecordService() = default;

PlayerRecordService::~PlayerRecordService() = default;

bool PlayerRecordService::Load() {
  // Starts from a fresh record because PlayerModel::Load reads over what is there: fields the text
  // lacks, and the pending rewards, would otherwise keep their old values.
  _record = PlayerModel();
  const bool read = _record.Load();
  _dirty = false;
  return read;
}

void PlayerRecordService::Save() {
  _record.Save();
  _dirty = false;
}

bool PlayerRecordService::SaveIfDirty() {
  if (!_dirty) return false;
  Save();
  return true;
}

// Compares the amount with the room left: at 999,999,990 coins the room is 10, so a credit of 20
// ends at 1,000,000,000.
void PlayerRecordService::Credit(int amount, std::string_view reason) {
  if (amount < 0) throw platform::MisuseError("PlayerRecordService::Credit of a negative amount (" + std::string(reason) + ")");
  if (amount == 0) return;
  // Saturates: a sum past the bound would wrap into a negative balance.
  _record.Coins = amount > PlayerModel::MAX_COINS - _record.Coins ? PlayerModel::MAX_COINS : _record.Coins + amount;
  Changed(reason);
}

bool PlayerRecordService::Spend(int price, std::string_view reason) {
  if (price < 0) throw platform::MisuseError("PlayerRecordService::Spend of a negative price (" + std::string(reason) + ")");
  if (_record.Coins < price) return false;
  if (price == 0) return true;
  _record.Coins -= price;
  Changed(reason);
  return true;
}

void PlayerRecordService::AddBoosters(IGB_Boosters kind, int amount, std::string_view reason) {
  // operator[] starts a missing kind at 0, and the sum is made in 64 bits so that it cannot
  // overflow before it is cut to the bound.
  int& count = _record.BoostersInventory[kind];
  count = static_cast<int>(std::min<int64_t>(int64_t{count} + amount, PlayerModel::MAX_COUNT));
  Changed(reason);
}

void PlayerRecordService::ConsumeBoosters(IGB_Boosters kind, int amount, std::string_view reason) {
  _record.ConsumeItem(kind, amount);
  Changed(reason);
}

int PlayerRecordService::TakePendingCoins(std::string_view reason, int most) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 120
  // pending and a `most` of 50 this takes 50; a negative `most` takes nothing.
  const int taken = std::clamp(_record.PendingCoins, 0, std::max(most, 0));
  if (taken == 0) return 0;
  _record.PendingCoins -= taken;
  Changed(reason);
  return taken;
}

platform::Connection PlayerRecordService::Subscribe(Listener listener) {
  if (!listener) throw platform::MisuseError("PlayerRecordService::Subscribe with an empty listener");
  return _listeners.Add(std::move(listener));
}

void PlayerRecordService::Changed(std::string_view reason) {
  // Set before the listeners run, so one that calls SaveIfDirty writes this change.
  _dirty = true;
  _listeners.Invoke(reason);  // safe when a listener ends the service's owner
}

}  // namespace game
