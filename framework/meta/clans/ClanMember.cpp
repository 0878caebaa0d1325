/*
 * Makes clan members for the JSON layer: the converter passes each request to the factory, which
 * has its container build the member.
 */
#include "framework/meta/clans/ClanMember.h"

#include "platform/di/Container.h"

namespace framework {

std::shared_ptr<IClanMember> ClanMemberFactory::Create() { return _container->Instantiate<ClanMember>(); }

ClanMemberJsonCreationConverter::ClanMemberJsonCreationConverter(std::shared_ptr<ClanMemberFactory> factory)
    : _factory(std::move(factory)) {
  // The facade fills a member by its registered type.
  static const bool registered = [] {
    platform::serial::RegisterType<IClanMember, ClanMember>("ClanMember");
    return true;
  }();
  (void)registered;
}

std::shared_ptr<IClanMember> ClanMemberJsonCreationConverter::Create(std::type_index, const platform::serial::Json&) {
  return _factory->Create();
}

}  // namespace framework
