#pragma once
// The account calls of the catalogue. Each setter adds one parameter under its key; texts
// unless the setter takes a number or a boolean, which go out as JSON numbers and
// booleans. Reply members "player" (or "model") and "dynamicData" fill the live models.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallUpdateNick : public CatalogueCall<CallUpdateNick, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "User/UpdateNick";
  static void Describe(platform::serial::Fields<CallUpdateNick>& f) { DescribeReply(f, eReads::Player); }
  void nick(std::string value) { AddParameter("nick", std::move(value)); }
};

class CallChangeAvatar : public CatalogueCall<CallChangeAvatar, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "User/ChangeAvatar";
  static void Describe(platform::serial::Fields<CallChangeAvatar>& f) { DescribeReply(f, eReads::Player); }
  void Avatar(std::string value) { AddParameter("avatar", std::move(value)); }
};

class CallUserConvertResource : public CatalogueCall<CallUserConvertResource, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "User/ConvertResource";
  static void Describe(platform::serial::Fields<CallUserConvertResource>& f) { DescribeReply(f, eReads::Player); }
  void resource(std::string value) { AddParameter("resource", std::move(value)); }
  void amount(int32_t value) { AddParameter("amount", value); }
};

class CallUserFillWarehouse : public CatalogueCall<CallUserFillWarehouse, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "User/FillWarehouse";
  static void Describe(platform::serial::Fields<CallUserFillWarehouse>& f) { DescribeReply(f, eReads::Player); }
  void resource(std::string value) { AddParameter("resource", std::move(value)); }
  void percentage(float value) { AddParameter("percentage", value); }
};

class CallCheckLink : public CatalogueCall<CallCheckLink, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "User/CheckLink";
  int32_t playerLevel = 0;
  static void Describe(platform::serial::Fields<CallCheckLink>& f) {
    DescribeReply(f, eReads::Player);
    f("playerLevel", &CallCheckLink::playerLevel);
  }
  void id(std::string value) { AddParameter("id", std::move(value)); }
};

// The link of a platform account to the profile. "authCode" is the platform's one-time
// code, which the server redeems with the platform to learn the account itself: the id
// alone proves nothing.
class CallUpdateLink : public CatalogueCall<CallUpdateLink, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "User/UpdateLink";
  static void Describe(platform::serial::Fields<CallUpdateLink>& f) { DescribeReply(f, eReads::Player); }
  void id(std::string value) { AddParameter("id", std::move(value)); }
  void idUser(std::string value) { AddParameter("idUser", std::move(value)); }
  void socialNetwork(std::string value) { AddParameter("socialNetwork", std::move(value)); }
  void realName(std::string value) { AddParameter("realName", std::move(value)); }
  void email(std::string value) { AddParameter("email", std::move(value)); }
  void extra(std::string value) { AddParameter("extra", std::move(value)); }
  void forceOverride(bool value) { AddParameter("forceOverride", value); }
  void authCode(std::string value) { AddParameter("authCode", std::move(value)); }
};

// Sends "id_user" (the kernel's profile), "session" and "platform" "ANDROID", whatever the
// device, before any setter.
class CallUserUpdateToken : public CatalogueCall<CallUserUpdateToken, eSession::Constructor> {
 public:
  static constexpr std::string_view COMMAND = "User/UpdateToken";
  static void Describe(platform::serial::Fields<CallUserUpdateToken>& f) { f.Base<CallBase>(); }
  void token(std::string value) { AddParameter("token", std::move(value)); }
  void language(std::string value) { AddParameter("language", std::move(value)); }

  void Inject(platform::di::Container& container) override;

 protected:
  void OnCreated() override;

 private:
  std::string _profileId;
};

}  // namespace framework
