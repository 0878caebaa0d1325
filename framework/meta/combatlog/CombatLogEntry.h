/*
 * Puts a model interface over a shared combat log record, so that users read a fight without
 * touching the record's type. The factory has the container build an entry, which starts on a
 * blank record of its own until AssociateWith points it at another. Getters read through that
 * pointer on each call, so a swapped record shows at once. The warehouse holds entries by
 * interface.
 */
#pragma once
// A combat log entry: an entity over its record, kept in the entry registry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "framework/meta/combatlog/CombatLogEntryDynamicModel.h"
#include "platform/di/Container.h"

namespace framework {

class ICombatLogEntry : public IModel {
 public:
  virtual int64_t Time() const = 0;
  // The getters that return a string reference point into the current record. Copy the text if it
  // must outlive a call to AssociateWith, which may free that record.
  virtual const std::string& OpponentId() const = 0;
  virtual const std::string& OpponentNick() const = 0;
  virtual int32_t OpponentElo() const = 0;
  virtual int32_t OpponentLevel() const = 0;
  virtual const std::string& OpponentClanId() const = 0;
  virtual const std::string& OpponentClanName() const = 0;
  virtual std::vector<std::string> OpponentClanVisualElements() const = 0;
  virtual const std::string& Context() const = 0;
  virtual bool IsVictory() const = 0;
  virtual bool IsDefeat() const = 0;
  virtual int32_t EloDelta() const = 0;
  virtual std::vector<std::string> ResourceIds() const = 0;
  virtual std::vector<std::string> ItemIds() const = 0;
  virtual bool IsDefense() const = 0;
  virtual bool IsAttack() const = 0;
  virtual bool IsRevenge() const = 0;
  virtual bool IsRevengeAvailable() const = 0;
  // Empty text, with a warning, when the opponent's clan has no such element.
  virtual std::string GetOpponentClanVisual(const std::string& elementId) const = 0;
  // 0 when the fight changed nothing of it.
  virtual int32_t GetResourceDelta(const std::string& resourceId) const = 0;
  virtual int32_t GetItemDelta(const std::string& itemId) const = 0;
  // Replaces the whole record, id included, so an id given earlier through SetId is not carried
  // over. The pointer must not be null, since the getters use it unchecked.
  virtual void AssociateWith(std::shared_ptr<CombatLogEntryDynamicModel> data) = 0;
};

class CombatLogEntry : public ICombatLogEntry {
 public:
  // Starts as a default record, so the getters work before any data arrives.
  std::shared_ptr<CombatLogEntryDynamicModel> Data = std::make_shared<CombatLogEntryDynamicModel>();

  std::string Id() const override { return Data->id; }
  // Writes into the record itself, so whoever shares that record sees the new id as well.
  void SetId(const std::string& id) override { Data->id = id; }
  int64_t Time() const override { return Data->time; }
  const std::string& OpponentId() const override { return Data->opponentId; }
  const std::string& OpponentNick() const override { return Data->opponentNick; }
  int32_t OpponentElo() const override { return Data->opponentElo; }
  int32_t OpponentLevel() const override { return Data->opponentLevel; }
  const std::string& OpponentClanId() const override { return Data->opponentClanId; }
  const std::string& OpponentClanName() const override { return Data->opponentClanName; }
  std::vector<std::string> OpponentClanVisualElements() const override;
  const std::string& Context() const override { return Data->context; }
  bool IsVictory() const override { return Data->isVictory; }
  // There is no third outcome: whatever is not marked a victory, a blank record included, counts
  // as a defeat.
  bool IsDefeat() const override { return !Data->isVictory; }
  int32_t EloDelta() const override { return Data->eloDelta; }
  std::vector<std::string> ResourceIds() const override;
  std::vector<std::string> ItemIds() const override;
  bool IsDefense() const override { return Data->isDefense; }
  // Derived the same way, so a blank record reads as an attack.
  bool IsAttack() const override { return !Data->isDefense; }
  bool IsRevenge() const override { return Data->isRevenge; }
  bool IsRevengeAvailable() const override { return Data->isRevengeAvailable; }
  std::string GetOpponentClanVisual(const std::string& elementId) const override;
  int32_t GetResourceDelta(const std::string& resourceId) const override;
  int32_t GetItemDelta(const std::string& itemId) const override;
  // Takes over the pointer without copying the record. Later changes made by another holder show
  // through this entry, and the old record is freed once nobody else holds it.
  void AssociateWith(std::shared_ptr<CombatLogEntryDynamicModel> data) override { Data = std::move(data); }
};

// Every entry counts as resolved.
class CombatLogEntryWarehouse : public DataWarehouse<ICombatLogEntry> {
 public:
  using Interfaces = std::tuple<IWarehouse<ICombatLogEntry>>;
};

// Makes entries as CombatLogEntry, injected by the container that holds the factory.
class CombatLogEntryFactory {
 public:
  explicit CombatLogEntryFactory(platform::di::Container& container) : _container(&container) {}
  // Builds the factory itself, unlike the overload without parameters, which builds an entry.
  static std::shared_ptr<CombatLogEntryFactory> Create(platform::di::Container& container) {
    return std::make_shared<CombatLogEntryFactory>(container);
  }
  // Does not fill the entry or put it in a warehouse here; the caller follows up with
  // AssociateWith or SetId.
  std::shared_ptr<ICombatLogEntry> Create() { return _container->Instantiate<CombatLogEntry>(); }

 private:
  platform::di::Container* _container;  // the factory lives in this container
};

}  // namespace framework
