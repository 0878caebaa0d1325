#pragma once
// The shape every class of the server's call catalogue shares: a command, the place where
// it takes "session", setters that add one parameter each under a fixed key, and the live
// models its reply fills in place. Callers take a call from CallFactory, set parameters
// and send it with Call(onOk, onFail); the container runs the class's injection hook when
// it creates the call.
//
//   class CallUpdateNick : public CatalogueCall<CallUpdateNick, eSession::Hook> {
//    public:
//     static constexpr std::string_view COMMAND = "User/UpdateNick";
//     static void Describe(Fields<CallUpdateNick>& f) { DescribeReply(f, eReads::Player); }
//     void nick(std::string value) { AddParameter("nick", std::move(value)); }
//   };
//   container.Bind<CallUpdateNick::Factory>().AsSingle().NonLazy();
//
// Session: Hook takes the session current when the call is created, Send the one current
// when it is sent; Constructor leaves it to the class's OnCreated, which adds it among
// its fixed parameters; None sends none. Fields of the class's own reply follow
// DescribeReply in its Describe.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"

namespace framework {

class UserModel;
class IGameDynamicModel;
class IGameStaticModel;

enum class eSession { None, Hook, Constructor, Send };

// The reply members a class reads into the live models.
enum class eReads : uint32_t {
  Nothing = 0,
  Player = 1,       // "player": the profile
  Model = 2,        // "model": the profile, as some item replies name it
  DynamicData = 4,  // "dynamicData": the dynamic game model
  GameData = 8,     // "gameData": the static game model
};
constexpr eReads operator|(eReads a, eReads b) { return static_cast<eReads>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b)); }
constexpr bool operator&(eReads a, eReads b) { return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0; }

class CatalogueCallBase : public CallBase {
 public:
  // The container's live models (null where none is bound), filled in place by a reply
  // that names them; a null member leaves the model as it is.
  std::shared_ptr<UserModel> player;
  std::shared_ptr<IGameDynamicModel> dynamicData;
  std::shared_ptr<IGameStaticModel> gameData;

  void Inject(platform::di::Container& container) override;

 protected:
  // The session of the server settings now; empty without settings.
  std::string CurrentSession() const;
  // Describes the base's fields, then the models the class reads.
  template <class Self>
  static void DescribeReply(platform::serial::Fields<Self>& f, eReads reads);

  std::shared_ptr<const CoreServerSettings> _serverSettings;
};

// Base: CatalogueCallBase or a class derived from it that a family of calls shares.
template <class Self, eSession SessionAt, class Base = CatalogueCallBase>
class CatalogueCall : public CallClass<Self, Base> {
  static_assert(std::is_base_of_v<CatalogueCallBase, Base>, "a catalogue call stands on CatalogueCallBase");

 public:
  using Factory = CallCreator<Self>;
  static constexpr eSession SESSION = SessionAt;

  void Call(CallBase::Action actionOnOk, CallBase::Action actionOnFail) override {
    if constexpr (SessionAt == eSession::Send) this->AddParameter("session", this->CurrentSession());
    CallBase::Call(std::move(actionOnOk), std::move(actionOnFail));
  }

 protected:
  void OnInject() final {
    this->command = std::string(Self::COMMAND);
    if constexpr (SessionAt == eSession::Hook) this->AddParameter("session", this->CurrentSession());
    OnCreated();
  }
  // The class's fixed parameters, after the command (and a session taken at creation).
  virtual void OnCreated() {}
};

}  // namespace framework

// The live models as reply members: populated in place, never replaced.
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserModel.h"

namespace framework {

template <class Self>
void CatalogueCallBase::DescribeReply(platform::serial::Fields<Self>& f, eReads reads) {
  f.template Base<CallBase>();
  using platform::serial::KeepWhenNull;
  if (reads & eReads::Player) f("player", &CatalogueCallBase::player, KeepWhenNull);
  if (reads & eReads::Model) f("model", &CatalogueCallBase::player, KeepWhenNull);
  if (reads & eReads::DynamicData) f("dynamicData", &CatalogueCallBase::dynamicData, KeepWhenNull);
  if (reads & eReads::GameData) f("gameData", &CatalogueCallBase::gameData, KeepWhenNull);
}

}  // namespace framework
