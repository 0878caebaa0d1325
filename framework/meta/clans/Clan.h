/*
 * Puts an interface over a clan record and supplies the registry and the factory for such
 * entities. A Clan keeps no state besides a shared pointer to its record: getters read through it
 * and setters write into it, so anyone holding the same record sees the change at once.
 * AssociateWith() switches the entity to another record, after which the same object shows the new
 * data.
 */
#pragma once
// A clan entity over its record, kept in the clan registry by id.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "framework/records/ClanRecords.h"
#include "platform/di/Container.h"

namespace framework {

class IClan : public IModel {
 public:
  // Returns the shared record itself, not a copy, so writing to it changes the clan.
  virtual std::shared_ptr<ClanDynamicModel> Data() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  // The member whose id is the leader's; null when the leader is not among the members.
  virtual std::shared_ptr<IClanMember> Leader() const = 0;
  // Read straight from the record, so it can name a leader even when Leader() finds no such member
  // and returns null.
  virtual std::string LeaderId() const = 0;
  virtual int32_t Score() const = 0;
  virtual int32_t MaxMembers() const = 0;
  virtual std::string CountryCode() const = 0;
  // The record's own counter, not the size of Members(); the two can differ, for instance when the
  // member list has not been filled.
  virtual int32_t MembersCount() const = 0;
  virtual std::vector<std::shared_ptr<IClanMember>> Members() const = 0;
  virtual std::vector<std::string> VisualElements() const = 0;
  virtual std::optional<std::string> GetVisualValue(const std::string& visualElement) const = 0;
  virtual void AssociateWith(std::shared_ptr<ClanDynamicModel> record) = 0;
};

class Clan : public IClan {
 public:
  std::string Id() const override { return _data->id; }
  // Changes the id inside the shared record; it does not move the clan to another key in a
  // registry.
  void SetId(const std::string& id) override { _data->id = id; }
  std::shared_ptr<ClanDynamicModel> Data() const override { return _data; }
  std::string Name() const override { return _data->name; }
  void SetName(std::string value) { _data->name = std::move(value); }
  std::string Description() const override { return _data->description; }
  void SetDescription(std::string value) { _data->description = std::move(value); }
  std::shared_ptr<IClanMember> Leader() const override;
  std::string LeaderId() const override { return _data->leaderId; }
  int32_t Score() const override { return _data->score; }
  void SetScore(int32_t value) { _data->score = value; }
  int32_t MaxMembers() const override { return _data->maxMembers; }
  void SetMaxMembers(int32_t value) { _data->maxMembers = value; }
  std::string CountryCode() const override { return _data->countryCode; }
  void SetCountryCode(std::string value) { _data->countryCode = std::move(value); }
  int32_t MembersCount() const override { return _data->membersCount; }
  void SetMembersCount(int32_t value) { _data->membersCount = value; }
  std::vector<std::shared_ptr<IClanMember>> Members() const override;
  std::vector<std::string> VisualElements() const override;
  std::optional<std::string> GetVisualValue(const std::string& visualElement) const override;
  void AssociateWith(std::shared_ptr<ClanDynamicModel> record) override {
    // A null record is ignored and the old one kept, because the accessors use the pointer without
    // checking it.
    if (record) _data = std::move(record);
  }

 private:
  // Starts as an empty record, so a new Clan can be read before any record is associated with it.
  std::shared_ptr<ClanDynamicModel> _data = std::make_shared<ClanDynamicModel>();
};

// Every clan counts as resolved.
class ClanWarehouse : public DataWarehouse<IClan> {
 public:
  using Interfaces = std::tuple<IWarehouse<IClan>>;
};

// Makes every clan as a Clan, injected by the container that holds the factory.
class ClanFactory {
 public:
  explicit ClanFactory(platform::di::Container& container) : _container(&container) {}
  static std::shared_ptr<ClanFactory> Create(platform::di::Container& container) {
    return std::make_shared<ClanFactory>(container);
  }
  // Each call makes a new clan with its own empty record; the caller has to associate it with data
  // and register it.
  std::shared_ptr<IClan> Create() { return _container->Instantiate<Clan>(); }

 private:
  platform::di::Container* _container;  // the factory lives in this container
};

}  // namespace framework
