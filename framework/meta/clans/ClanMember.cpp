#include "framework/meta/clans/ClanMember.h"

#include "platform/di/Container.h"

namespace framework {

void ClanMember::Describe(platform::serial::Fields<ClanMember>& f) {
  f("id", &ClanMember::id);
  f("nick", &ClanMember::_nick);
  f("elo", &ClanMember::_elo);
  f("level", &ClanMember::_level);
}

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
