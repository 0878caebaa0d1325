// The friend operations against the reference server: each sends its one call with the
// session and its parameters, reports the server's refusal code, and fills the live
// friend lists from the reply.
#include "framework/meta/friends/FriendsSystem.h"

#include <gtest/gtest.h>

#include "framework/meta/friends/CallAccept.h"
#include "framework/meta/friends/CallCancel.h"
#include "framework/meta/friends/CallInvite.h"
#include "framework/meta/friends/CallRefresh.h"
#include "framework/meta/friends/CallRemove.h"
#include "framework/meta/friends/CallSendGift.h"
#include "framework/meta/friends/DIFriendSystemInstaller.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;
using testing::ReferenceServer;
using testing::ServerReply;
using testing::ServerRequest;

// Every test gets its own server with the six friend commands, a live dynamic model and the real
// installer, so the calls travel the same path as in the game.
class FriendOperations : public testing::ServerFixture {
 protected:
  FriendOperations() {
    // The dynamic model is bound as an existing instance, which lets a test look at the same
    // object that the replies fill.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      installer.InstallBindings(c);
    };
    for (const char* command :
         {"Friends/Invite", "Friends/Accept", "Friends/Cancel", "Friends/Delete", "Friends/Refresh", "Friends/SendGift"})
      server.AddCommand(
          command,
          [](const ServerRequest& request, ReferenceServer&) {
            // The nick "nobody" is the one input that is refused. A command without a nick, such
            // as Refresh or Delete, gets the normal reply with one friend, Ann#1.
            const Json* nick = platform::serial::FindMember(request.parameters, "nick");
            if (nick && *nick == "nobody") return ServerReply::Refused(ErrorCodes::FriendsInvalidUser);
            return ServerReply::Ok(Json::parse(
                R"({"dynamicData":{"friends":{"friends":{"Ann#1":{"Nick":"Ann#1","Level":4}},"friendsCount":1}}})"));
          },
          true);
  }

  // Runs the operation and answers "ok" or the failure's code once one came.
  std::string Run(const std::function<void(FriendsSystem&, FriendsSystem::Success, FriendsSystem::Failure)>& op) {
    // Empty means that no callback has come yet, so both callbacks must write a non-empty text:
    // "ok", or the code in decimal.
    std::string outcome;
    op(*Container().Resolve<FriendsSystem>(), [&] { outcome = "ok"; },
       [&](int32_t code) { outcome = std::to_string(code); });
    // The callbacks refer to the local outcome, so the wait has to end before Run returns.
    EXPECT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    return outcome;
  }

  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  DIFriendSystemInstaller& installer = Make("Friends").AddComponent<DIFriendSystemInstaller>();
};

// Delete is left to the next test, because its parameter is a list and needs its own comparison.
TEST_F(FriendOperations, EachOperationSendsItsCommandWithTheSessionAndItsParameters) {
  Settings().SetSession(server.OpenSession());
  struct Case {
    std::string command;
    std::function<void(FriendsSystem&, FriendsSystem::Success, FriendsSystem::Failure)> op;
    Json parameters;  // besides the session and the common ones
  };
  const std::vector<Case> cases = {
      {"Friends/Invite", [](auto& s, auto ok, auto fail) { s.InviteFriend("Bo#2", ok, fail); }, {{"nick", "Bo#2"}}},
      {"Friends/Accept", [](auto& s, auto ok, auto fail) { s.AcceptFriend("Bo#2", "m7", ok, fail); },
       {{"message_id", "m7"}, {"nick", "Bo#2"}}},
      {"Friends/Cancel", [](auto& s, auto ok, auto fail) { s.CancelFriend("Bo#2", "m8", ok, fail); },
       {{"message_id", "m8"}, {"nick", "Bo#2"}}},
      {"Friends/Refresh", [](auto& s, auto ok, auto fail) { s.RefreshFriends(ok, fail); }, Json::object()},
      {"Friends/SendGift", [](auto& s, auto ok, auto fail) { s.SendGift("Bo#2", ok, fail); }, {{"nick", "Bo#2"}}},
  };
  for (const Case& c : cases) {
    // Without clearing, requests of earlier cases would add up and the check for exactly one
    // request would fail from the second case on.
    server.ClearRequests();
    EXPECT_EQ(Run(c.op), "ok") << c.command;
    ASSERT_EQ(server.Requests().size(), 1u) << c.command;
    const ServerRequest sent = server.Requests().front();
    EXPECT_EQ(sent.command, c.command);
    EXPECT_EQ(sent.session, Settings().session());
    // Only the listed parameters are compared, so the common ones may be present too. Refresh
    // lists none, and for it this loop checks nothing.
    for (const auto& [key, value] : platform::serial::Members(c.parameters))
      EXPECT_EQ(sent.parameters[key], value) << c.command << " " << key;
  }
}

TEST_F(FriendOperations, DeletingSeveralFriendsIsOneCallWithEveryNick) {
  Settings().SetSession(server.OpenSession());
  EXPECT_EQ(Run([](auto& s, auto ok, auto fail) { s.DeleteFriends({"Ann#1", "Bo#2", "Cy#3"}, ok, fail); }), "ok");
  ASSERT_EQ(server.RequestCount("Friends/Delete"), 1u);
  const Json nicks = server.Requests().back().parameters["nicks"];
  // Accepts the list either as a plain array or as an object holding it under $values, so the test
  // pins down the nicks and their order, not the wrapping.
  const Json values = nicks.is_object() ? nicks["$values"] : nicks;
  EXPECT_EQ(values, Json::parse(R"(["Ann#1","Bo#2","Cy#3"])"));
}

TEST_F(FriendOperations, RepliesFillTheLiveListsAndRefusalsCarryTheServersCode) {
  Settings().SetSession(server.OpenSession());
  EXPECT_EQ(Run([](auto& s, auto ok, auto fail) { s.RefreshFriends(ok, fail); }), "ok");
  // Checked before the refusals below, so the friend and the count of 1 can only come from the
  // Refresh reply.
  ASSERT_NE(dynamicData->friends->GetFriendByNick("Ann#1"), nullptr);
  EXPECT_EQ(dynamicData->friends->friendsCount.Value(), 1);

  EXPECT_EQ(Run([](auto& s, auto ok, auto fail) { s.InviteFriend("nobody", ok, fail); }),
            std::to_string(ErrorCodes::FriendsInvalidUser));
  // The server never opened this session, so the refusal comes from the session check and not from
  // the command's own handler.
  Settings().SetSession("s-stale");
  EXPECT_EQ(Run([](auto& s, auto ok, auto fail) { s.RefreshFriends(ok, fail); }),
            std::to_string(ErrorCodes::ResultSessionNotFound));
}

TEST_F(FriendOperations, AnOperationWithoutCallbacksStillSendsItsCall) {
  Settings().SetSession(server.OpenSession());
  // No callback can report the end here, so the test waits until the server has counted the
  // request.
  Container().Resolve<FriendsSystem>()->InviteFriend("Bo#2", nullptr, nullptr);
  EXPECT_TRUE(StepUntil([&] { return server.RequestCount("Friends/Invite") == 1; }));
}

// One creation for each call type the installer binds; FriendsSystem itself is resolved by the
// other tests.
TEST_F(FriendOperations, TheInstallerRegistersEveryFriendCall) {
  EXPECT_NE(Create<CallInvite>(), nullptr);
  EXPECT_NE(Create<CallAccept>(), nullptr);
  EXPECT_NE(Create<CallCancel>(), nullptr);
  EXPECT_NE(Create<Friends::CallRemove>(), nullptr);
  EXPECT_NE(Create<Friends::CallRefresh>(), nullptr);
  EXPECT_NE(Create<CallSendGift>(), nullptr);
}

}  // namespace
}  // namespace framework
