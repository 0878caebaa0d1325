#pragma once
// A member of a clan record: its user id, nick, Elo rating and level. Clan records hold
// members as IClanMember; the JSON facade makes each one through ClanMemberFactory (by the
// clan installer's ClanMemberJsonCreationConverter) and fills it by its keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "framework/server/JsonSystem.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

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

// Makes every clan member: a new ClanMember, injected by the container that holds the
// factory.
class ClanMemberFactory {
 public:
  explicit ClanMemberFactory(platform::di::Container& container) : _container(&container) {}
  static std::shared_ptr<ClanMemberFactory> Create(platform::di::Container& container) {
    return std::make_shared<ClanMemberFactory>(container);
  }
  std::shared_ptr<IClanMember> Create();

 private:
  platform::di::Container* _container;  // the factory lives in this container
};

// Ignores the JSON it is shown: every member comes from the factory.
class ClanMemberJsonCreationConverter : public JsonCreationConverter<IClanMember> {
 public:
  using Dependencies = platform::di::Deps<ClanMemberFactory>;
  using Interfaces = std::tuple<IJsonCreationConverterBase>;

  explicit ClanMemberJsonCreationConverter(std::shared_ptr<ClanMemberFactory> factory);
  std::shared_ptr<IClanMember> Create(std::type_index objectType, const platform::serial::Json& jObject) override;

 private:
  std::shared_ptr<ClanMemberFactory> _factory;
};

}  // namespace framework

template <>
struct platform::serial::Converter<std::shared_ptr<framework::IClanMember>>
    : framework::CreationConvertedPointer<framework::IClanMember> {};
