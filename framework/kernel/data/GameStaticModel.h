#pragma once
// The static game model, generic over the record type of each kind so that a game gets
// its own extended records back. First cut: the in-app kind.
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/rules/resources/ResourceStaticModel.h"
#include "platform/serial/Serial.h"

namespace framework {

using ResourceStaticModel = morvane::resources::ResourceStaticModel;

namespace detail {
std::string ReadLocalUserId();
void WriteLocalUserId(const std::string& id);
bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc);
bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                const std::string& content);
}  // namespace detail

template <class TInApps = InAppStaticModel>
class GameStaticModel : public IGameStaticModel {
  static_assert(std::is_base_of_v<InAppStaticModel, TInApps>, "TInApps derives from InAppStaticModel");

 public:
  using Interfaces = std::tuple<IGameStaticModel>;

  static constexpr const char* LOCAL_USER_ID_KEY = "lpid";

  std::map<std::string, std::string> crcList;
  std::map<std::string, TInApps> inApps;
  std::map<std::string, ResourceStaticModel> resources;

  static void Describe(platform::serial::Fields<GameStaticModel>& f) {
    f("crcList", &GameStaticModel::crcList);
    f("inApps", &GameStaticModel::inApps);
    f("resources", &GameStaticModel::resources);
  }

  Ids Resources() const override {
    Ids ids;
    for (const auto& entry : resources) ids.push_back(entry.first);
    return ids;
  }
  bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc) override {
    return detail::UseBundleInCache(target, bundleName, crc);
  }
  bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                  const std::string& content) override {
    return detail::SetAndSave(target, bundleName, crc, content);
  }
  void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    platform::serial::Converter<GameStaticModel>::Read(in, *this, context);
  }
  void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const override {
    platform::serial::Converter<GameStaticModel>::Write(*this, out, context);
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
