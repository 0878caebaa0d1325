/*
 * Turns each friend operation into one typed server call. The public methods differ only in the
 * call type and in the setup function that writes its parameters; Send joins that setup with the
 * caller's two callbacks and hands all of it to SendCall. The call factory is the only state, so
 * operations do not depend on one another.
 */
#include "framework/meta/friends/FriendsSystem.h"

#include "framework/meta/friends/CallAccept.h"
#include "framework/meta/friends/CallCancel.h"
#include "framework/meta/friends/CallInvite.h"
#include "framework/meta/friends/CallRefresh.h"
#include "framework/meta/friends/CallRemove.h"
#include "framework/meta/friends/CallSendGift.h"
#include "framework/server/engine/SendCall.h"

namespace framework {

template <class C, class Setup>
void FriendsSystem::Send(Setup setup, Success onSuccess, Failure onFailure) {
  // Both callbacks are captured by value because the reply can arrive after Send has returned.
  SendCall<C>(*_calls, setup, [onSuccess](C&) {
    // Calling an empty std::function throws, so a caller that passed nullptr is skipped here.
    if (onSuccess) onSuccess();
  }, [onFailure](int32_t errorCode) {
    if (onFailure) onFailure(errorCode);
  });
}

void FriendsSystem::InviteFriend(const std::string& fullNick, Success onSuccess, Failure onFailure) {
  // The setup holds fullNick by reference, so it may only run while this method is still on the
  // stack; the setups below that capture follow the same rule.
  Send<CallInvite>([&](CallInvite& call) { call.FullNick(fullNick); }, std::move(onSuccess), std::move(onFailure));
}

void FriendsSystem::AcceptFriend(const std::string& fullNick, const std::string& messageId, Success onSuccess,
                                 Failure onFailure) {
  Send<CallAccept>(
      [&](CallAccept& call) {
        call.MessageId(messageId);
        call.FullNick(fullNick);
      },
      std::move(onSuccess), std::move(onFailure));
}

void FriendsSystem::CancelFriend(const std::string& fullNick, const std::string& messageId, Success onSuccess,
                                 Failure onFailure) {
  Send<CallCancel>(
      [&](CallCancel& call) {
        call.MessageId(messageId);
        call.FullNick(fullNick);
      },
      std::move(onSuccess), std::move(onFailure));
}

void FriendsSystem::DeleteFriends(const std::vector<std::string>& friendsFullNicks, Success onSuccess,
                                  Failure onFailure) {
  Send<Friends::CallRemove>([&](Friends::CallRemove& call) { call.FriendsNicks(friendsFullNicks); },
                            std::move(onSuccess), std::move(onFailure));
}

void FriendsSystem::RefreshFriends(Success onSuccess, Failure onFailure) {
  Send<Friends::CallRefresh>([](Friends::CallRefresh&) {}, std::move(onSuccess), std::move(onFailure));
}

void FriendsSystem::SendGift(const std::string& fullNick, Success onSuccess, Failure onFailure) {
  Send<CallSendGift>([&](CallSendGift& call) { call.FullNick(fullNick); }, std::move(onSuccess), std::move(onFailure));
}

}  // namespace framework
