/*
 * Binds the JSON keys of the friend records to their members, one table serving both reading and
 * writing, and looks up a friend by the map key it was stored under.
 */
#include "framework/records/FriendRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void Friend::Describe(platform::serial::Fields<Friend>& f) {
  f("Nick", &Friend::Nick);
  f("Avatar", &Friend::Avatar);
  f("Level", &Friend::Level);
  f("LastConnection", &Friend::LastConnection);
  f("todayGifted", &Friend::todayGifted);
}

void FriendModel::Describe(platform::serial::Fields<FriendModel>& f) {
  f("friends", &FriendModel::friends);
  f("last_refresh", &FriendModel::last_refresh);
  f("friendsCount", &FriendModel::friendsCount);
}

const Friend* FriendModel::GetFriendByNick(const std::string& nick) const {
  auto it = friends.find(nick);
  // The pointer leads into the friends map and belongs to the model, so don't hold it across a
  // refresh.
  return it == friends.end() ? nullptr : &it->second;
}

void SuggestedFriendsModel::Describe(platform::serial::Fields<SuggestedFriendsModel>& f) {
  f("friends", &SuggestedFriendsModel::friends);
  f("last_refresh", &SuggestedFriendsModel::last_refresh);
  f("friendsCount", &SuggestedFriendsModel::friendsCount);
}

}  // namespace framework
