#pragma once
// How clan members are made: clan records (framework/records) hold members as
// IClanMember; the JSON facade makes each one through ClanMemberFactory (by the clan
// installer's ClanMemberJsonCreationConverter) and fills it by its keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "framework/records/ClanRecords.h"
#include "framework/server/JsonSystem.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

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

