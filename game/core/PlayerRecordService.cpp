#include "game/core/PlayerRecordService.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/engine/Instance.h"

namespace game {

// The change listeners; a listener that ends its subscription while the change is told is
// not called again, one added meanwhile first hears the next change.
class PlayerRecordService::Listeners final : public platform::detail::SubscriptionSource {
 public:
  std::uint64_t Add(Listener listener) {
    entries.push_back({nextId, std::make_shared<Listener>(std::move(listener))});
    return nextId++;
  }
  void Unsubscribe(std::uint64_t id) override {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
  }
  bool IsSubscribed(std::uint64_t id) const override {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  }
  void Tell(std::string_view reason) {
    const std::uint64_t last = nextId;
    for (std::uint64_t id = 0; id < last;) {
      // The entry after `id` by id, looked up afresh: the list may change under a listener.
      auto next = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id > id; });
      if (next == entries.end() || next->id >= last) break;
      id = next->id;
      std::shared_ptr<Listener> listener = next->fn;
      (*listener)(reason);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> entries;  // in id order
  std::uint64_t nextId = 1;
};

PlayerRecordService* PlayerRecordService::Instance() {
  IPlayerRecordOwner* owner = platform::Instance<IPlayerRecordOwner>::Get();
  return owner ? &owner->RecordService() : nullptr;
}

PlayerRecordService::PlayerRecordService() : _listeners(std::make_shared<Listeners>()) {}

PlayerRecordService::~PlayerRecordService() = default;

bool PlayerRecordService::Load() {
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
  int& count = _record.BoostersInventory[kind];
  count = static_cast<int>(std::min<int64_t>(int64_t{count} + amount, PlayerModel::MAX_COUNT));
  Changed(reason);
}

void PlayerRecordService::ConsumeBoosters(IGB_Boosters kind, int amount, std::string_view reason) {
  _record.ConsumeItem(kind, amount);
  Changed(reason);
}

int PlayerRecordService::TakePendingCoins(std::string_view reason, int most) {
  const int taken = std::clamp(_record.PendingCoins, 0, std::max(most, 0));
  if (taken == 0) return 0;
  _record.PendingCoins -= taken;
  Changed(reason);
  return taken;
}

platform::Subscription PlayerRecordService::Subscribe(Listener listener) {
  if (!listener) throw platform::MisuseError("PlayerRecordService::Subscribe with an empty listener");
  const std::uint64_t id = _listeners->Add(std::move(listener));
  return platform::Subscription(_listeners, id);
}

void PlayerRecordService::Changed(std::string_view reason) {
  _dirty = true;
  // Alive even if a listener ends the service's owner.
  std::shared_ptr<Listeners> listeners = _listeners;
  listeners->Tell(reason);
}

}  // namespace game
