#pragma once
// The friend operations of the meta game as server calls: invite, accept, cancel, delete,
// refresh and send a gift. The server keeps the lists; replies refresh the dynamic data's
// friends and suggested friends. Nothing is checked locally: a refusal comes back through
// onFailure with the server's code. Each operation ends with exactly one of its callbacks
// (either may be empty).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"

namespace framework {

class CallFactory;
class CallBase;

class FriendsSystem {
 public:
  using Dependencies = platform::di::Deps<CallFactory>;
  using Success = std::function<void()>;
  using Failure = std::function<void(int32_t errorCode)>;

  explicit FriendsSystem(std::shared_ptr<CallFactory> calls) : _calls(std::move(calls)) {}

  void InviteFriend(const std::string& fullNick, Success onSuccess, Failure onFailure);
  void AcceptFriend(const std::string& fullNick, const std::string& messageId, Success onSuccess, Failure onFailure);
  void CancelFriend(const std::string& fullNick, const std::string& messageId, Success onSuccess, Failure onFailure);
  // One call for all the nicks.
  void DeleteFriends(const std::vector<std::string>& friendsFullNicks, Success onSuccess, Failure onFailure);
  void RefreshFriends(Success onSuccess, Failure onFailure);
  void SendGift(const std::string& fullNick, Success onSuccess, Failure onFailure);

 private:
  template <class C, class Setup>
  void Send(Setup setup, Success onSuccess, Failure onFailure);

  std::shared_ptr<CallFactory> _calls;
};

}  // namespace framework
