#pragma once
// A clan as the server sends it, its members, and the face of a dynamic model that holds
// clans. Members are polymorphic: the reader's context makes each one (the clan system's
// member factory, through the JSON facade's creation converter) and fills it by its keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"
#include "platform/serial/TypeRegistry.h"

namespace framework {

class IClanMember {
 public:
  virtual ~IClanMember() = default;
  virtual const std::optional<std::string>& Id() const = 0;
  virtual void SetId(std::optional<std::string> id) = 0;
  virtual const std::optional<std::string>& nick() const = 0;
  virtual void SetNick(std::optional<std::string> nick) = 0;
  virtual int32_t elo() const = 0;
  virtual void SetElo(int32_t elo) = 0;
  virtual int32_t level() const = 0;
  virtual void SetLevel(int32_t level) = 0;
};

// A new member has no id and no nick, and 0 for elo and level.
class ClanMember : public IClanMember {
 public:
  std::optional<std::string> id;
  std::optional<std::string> _nick;
  int32_t _elo = 0;
  int32_t _level = 0;

  static void Describe(platform::serial::Fields<ClanMember>& f);

  const std::optional<std::string>& Id() const override { return id; }
  void SetId(std::optional<std::string> value) override { id = std::move(value); }
  const std::optional<std::string>& nick() const override { return _nick; }
  void SetNick(std::optional<std::string> value) override { _nick = std::move(value); }
  int32_t elo() const override { return _elo; }
  void SetElo(int32_t value) override { _elo = value; }
  int32_t level() const override { return _level; }
  void SetLevel(int32_t value) override { _level = value; }
};

// Members by user id. A reply that carries them replaces them all.
struct ClanMembers : platform::OrderedMap<std::shared_ptr<IClanMember>> {
  static void ReadJson(const platform::serial::Json& in, ClanMembers& value, platform::serial::ReadContext& context);
  static void WriteJson(const ClanMembers& value, platform::serial::Json& out, platform::serial::WriteContext& context);
};

struct ClanDynamicModel {
  virtual ~ClanDynamicModel() = default;
  std::string id;
  std::string name;
  std::string description;
  std::string leaderId;  // the leader's user id
  ClanMembers members;
  platform::OrderedMap<std::string> visuals;  // visual element id to value
  int32_t score = 0;
  int32_t maxMembers = 0;
  std::string countryCode;
  int32_t membersCount = 0;
  static void Describe(platform::serial::Fields<ClanDynamicModel>& f);
};

// What a dynamic game model offers when it holds clans ("clans").
class IClansContainer {
 public:
  virtual ~IClansContainer() = default;
  virtual platform::OrderedMap<std::shared_ptr<ClanDynamicModel>>& clans() = 0;
  // The clan ids in the server's order.
  virtual std::vector<std::string> Clans() const = 0;
  // The record, or null.
  virtual std::shared_ptr<ClanDynamicModel> GetClan(const std::string& id) const = 0;
};

}  // namespace framework

template <>
struct platform::serial::Converter<std::shared_ptr<framework::IClanMember>>
    : platform::serial::ContextCreatedPointer<framework::IClanMember> {};
