#pragma once
// The owner of the player record. The shell holds the one service of the game and loads
// it before any other part reads the record; everything else reads the record as a const
// PlayerModel& and changes it here: coins through Credit and Spend, boosters through
// AddBoosters and ConsumeBoosters, every other section through Change<Section>. Each change
// marks the record dirty and tells the listeners why. Save writes it (the save points the
// game names); SaveIfDirty writes it only when something changed since, for the moments
// the game is left (a scene or the app).
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>

#include "game/core/PlayerModel.h"
#include "platform/core/ListenerList.h"

namespace game {

class PlayerRecordService {
 public:
  // Told after every change, with its reason.
  using Listener = std::function<void(std::string_view reason)>;

  // The service of the running game; none before the shell has loaded the record.
  static PlayerRecordService* Instance();

  PlayerRecordService();
  ~PlayerRecordService();
  PlayerRecordService(const PlayerRecordService&) = delete;
  PlayerRecordService& operator=(const PlayerRecordService&) = delete;

  const PlayerModel& Record() const { return _record; }

  // A new player's record filled from the store (see PlayerModel::Load); not dirty after.
  bool Load();
  // Writes the record now and clears the dirty flag.
  void Save();
  // Writes it only when something changed since the last load or save; true when written.
  bool SaveIfDirty();
  bool Dirty() const { return _dirty; }

  // Adds coins; a negative amount is misuse.
  void Credit(int amount, std::string_view reason);
  // Takes the price when the coins suffice; false, with nothing changed, when they do not.
  // A negative price is misuse.
  bool Spend(int price, std::string_view reason);
  void AddBoosters(IGB_Boosters kind, int amount, std::string_view reason);
  // Spares a kind that is infinite; never drops a count below 0.
  void ConsumeBoosters(IGB_Boosters kind, int amount, std::string_view reason);
  // Takes up to `most` of the pending coins out of the pending rewards and answers how
  // many it took: the caller credits them when they have arrived, so no coin is credited
  // twice nor left pending after its credit.
  int TakePendingCoins(std::string_view reason, int most = std::numeric_limits<int>::max());

  // Changes one section of the record: `edit` gets it to write, then the record is dirty
  // and the listeners hear `reason`. Coins have their own calls.
  template <class Section, class Edit>
  void Change(std::string_view reason, Edit&& edit) {
    static_assert(std::is_base_of_v<Section, PlayerModel> && !std::is_same_v<Section, PlayerModel>,
                  "Change<Section>: a section of the record (PlayerRecordSections.h)");
    static_assert(!std::is_same_v<Section, WalletSection>, "coins change through Credit and Spend");
    edit(static_cast<Section&>(_record));
    Changed(reason);
  }

  // The listener hears every change until its connection ends; one that ends while a change
  // is told is not called again, one added meanwhile first hears the next change.
  platform::Connection Subscribe(Listener listener);

  // For tests that arrange a record: writes nothing, marks nothing, tells no one.
  PlayerModel& RecordForTests() { return _record; }

 private:
  void Changed(std::string_view reason);

  PlayerModel _record;
  bool _dirty = false;
  platform::ListenerList<std::string_view> _listeners;
};

// What the shell serves so that the layers below it find the record's service.
class IPlayerRecordOwner {
 public:
  virtual ~IPlayerRecordOwner() = default;
  virtual PlayerRecordService& RecordService() = 0;
};

}  // namespace game
