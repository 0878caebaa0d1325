#pragma once
// The static game model, generic over the record type of each kind so that a game gets
// its own extended records back. First cut: the in-app kind.
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "platform/serial/Serial.h"

namespace framework {

namespace detail {
std::string ReadLocalUserId();
void WriteLocalUserId(const std::string& id);
}  // namespace detail

template <class TInApps = InAppStaticModel>
class GameStaticModel : public IGameStaticModel {
  static_assert(std::is_base_of_v<InAppStaticModel, TInApps>, "TInApps derives from InAppStaticModel");

 public:
  using Interfaces = std::tuple<IGameStaticModel>;

  static constexpr const char* LOCAL_USER_ID_KEY = "lpid";

  std::map<std::string, std::string> crcList;
  std::map<std::string, TInApps> inApps;

  static void Describe(platform::serial::Fields<GameStaticModel>& f) {
    f("crcList", &GameStaticModel::crcList);
    f("inApps", &GameStaticModel::inApps);
  }

  std::string LocalUserId() const override { return detail::ReadLocalUserId(); }
  void SetLocalUserId(const std::string& id) override { detail::WriteLocalUserId(id); }

  const InAppStaticModel* GetInAppById(const std::string& id) const override { return GetInApp(id); }
  // Typed: the game's own record.
  const TInApps* GetInApp(const std::string& id) const {
    auto found = inApps.find(id);
    return found == inApps.end() ? nullptr : &found->second;
  }
};

}  // namespace framework
