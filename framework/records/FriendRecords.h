#pragma once
// The friend lists of the dynamic data. The count is observable, so a view stays told
// across replies.
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct Friend {
  virtual ~Friend() = default;
  std::string Nick;
  std::string Avatar;
  int32_t Level = 0;
  int64_t LastConnection = 0;  // Unix seconds
  bool todayGifted = false;
  static void Describe(platform::serial::Fields<Friend>& f);
};

// The friends by nick, in the server's order.
struct FriendModel {
  virtual ~FriendModel() = default;
  platform::OrderedMap<Friend> friends;
  int64_t last_refresh = 0;  // Unix seconds
  platform::ReactiveProperty<int32_t> friendsCount{0};
  static void Describe(platform::serial::Fields<FriendModel>& f);

  // The friend stored under the nick, or null.
  const Friend* GetFriendByNick(const std::string& nick) const;
};

struct SuggestedFriendsModel {
  virtual ~SuggestedFriendsModel() = default;
  platform::OrderedMap<Friend> friends;
  int64_t last_refresh = 0;
  platform::ReactiveProperty<int32_t> friendsCount{0};
  static void Describe(platform::serial::Fields<SuggestedFriendsModel>& f);
};

}  // namespace framework
