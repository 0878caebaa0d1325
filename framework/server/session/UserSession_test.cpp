// Registration and login against the reference server: where the game data comes from
// (a checked cache, the bundle host plain or enciphered, the refresh), what a bad bundle
// ends in, and the order of callbacks and events.
#include "framework/server/session/UserSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/crypto/Crypto.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

using testing::Fault;
using testing::ReferenceGame;

// Fixture for registration and login against the reference server. The constructor empties the
// preferences and binds three models that the fixture itself owns; a test then sets Settings() and
// faults and calls Run, which sends one call through the container's CallUserController and steps
// until a callback has run. Results are read from the shared models, from the timeline in events
// and from the server's request log.
class UserSessionTest : public testing::ServerFixture {
 protected:
  UserSessionTest() {
    platform::Preferences::Current().DeleteAll();  // no cached game data from an earlier test
    // The installer binds the fixture's own instances, so a test reads the very models that the
    // calls fill, without resolving them.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(gameData);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<UserModel>().FromInstance(player);
    };
  }

  // The same model serves each Run of a test: the local user id that a registration leaves here is
  // the one a later Run(true) logs in with.
  std::shared_ptr<GameStaticModel<>> gameData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();

  // The codes start at -1 because 0 is a real failure result; after a completed call both are
  // still -1.
  struct Outcome {
    bool ended = false;
    bool completed = false;
    int32_t result = -1;
    int32_t errorCode = -1;
  };

  // Registers (or logs in with the stored id) and steps until one callback ran; the
  // timeline of callbacks and call events is in `events`.
  Outcome Run(bool login) {
    // Tests set Settings() after a Build of their own, so this one has to leave those values in
    // place.
    Build();
    Outcome outcome;
    auto& controller = *Container().Resolve<CallUserController>();
    // Both callbacks write to the local outcome by reference, which is why Run steps until one of
    // them has run before it returns.
    auto completed = [&] {
      events.Note(login ? "login completed" : "register completed");
      outcome.ended = outcome.completed = true;
    };
    auto failed = [&](int32_t result, int32_t errorCode) {
      // The timeline gets the same word for a failed login and a failed registration; the codes
      // are in the outcome.
      events.Note("failed");
      outcome.ended = true;
      outcome.result = result;
      outcome.errorCode = errorCode;
    };
    const std::optional<GeoIpResult> geo = GeoIpResult{"ES"};
    if (login) controller.Login(completed, failed, geo);
    else controller.Register(completed, failed, geo);
    EXPECT_TRUE(StepUntil([&] { return outcome.ended; }));
    return outcome;
  }

  size_t loaded = 0;

 public:
  // Public because the tests, being derived classes, name it as &UserSessionTest::OnUserLoaded,
  // which C++ refuses for a protected member of the base.
  void OnUserLoaded(const EventUserLoaded&) {
    events.Note("user loaded");
    ++loaded;
  }

 protected:

  static std::string BundleText() {
    std::ifstream file(ReferenceGame::DefaultBundlePath());
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }

  // Counts each request whose path begins with BUNDLE_PATH, so retries count one by one and both
  // the plain and the "-v2" address are included.
  size_t BundleGets() const {
    size_t count = 0;
    for (const auto& request : server.PageRequests())
      count += request.path.rfind(ReferenceGame::BUNDLE_PATH, 0) == 0;
    return count;
  }
};

TEST_F(UserSessionTest, RegisterThenLoginReadTheBundleFromTheHostThenFromTheCheckedCache) {
  Game();
  Build();
  Settings()._S3BucketURL = server.BaseUrl() + ReferenceGame::BUNDLE_PATH;
  Bus().Subscribe<EventUserLoaded>(this, &UserSessionTest::OnUserLoaded);

  Outcome registered = Run(false);
  ASSERT_TRUE(registered.completed);
  EXPECT_EQ(BundleGets(), 1u);
  EXPECT_EQ(server.RequestCount("GameData/Refresh"), 0u);
  EXPECT_FALSE(gameData->Resources().empty());
  EXPECT_FALSE(gameData->LocalUserId().empty());
  EXPECT_EQ(gameData->LocalUserId(), player->id_user);
  EXPECT_FALSE(Settings().session().empty());
  // The whole reply is handled before the caller hears, and the bus after.
  const std::vector<std::string> registerLines = {"started User/Register", "success User/Register",
                                                  "ok User/Register", "register completed", "user loaded"};
  // Keeps only the lines of the two user calls, the callback and the bus event; lines of other
  // calls would make the exact comparison depend on unrelated traffic.
  std::vector<std::string> seen;
  for (const std::string& line : events.Lines())
    if (line.find("User/") != std::string::npos || line.find("completed") != std::string::npos ||
        line == "user loaded")
      seen.push_back(line);
  EXPECT_EQ(seen, registerLines);
  EXPECT_EQ(Analytics().EventsOf<CompleteRegistrationEvent>().size(), 1u);

  events.Clear();
  // Emptied so that the check after the login proves that the login reply stored a session, not
  // that the registration's was still there.
  Settings().SetSession("");
  Outcome logged = Run(true);
  ASSERT_TRUE(logged.completed);
  // The request log runs on from the registration, so a total still at 1 means that the login
  // fetched no bundle.
  EXPECT_EQ(BundleGets(), 1u) << "the second start reads the checked copy";
  // One event for the registration and one for the login.
  EXPECT_EQ(loaded, 2u);
  Bus().UnSubscribe<EventUserLoaded>(this, &UserSessionTest::OnUserLoaded);
  EXPECT_FALSE(Settings().session().empty());
  const std::string log = LogText();
  // Neither the user id nor the session may show up in the log. Both are non-empty here, which
  // matters because searching for empty text would match at position 0.
  EXPECT_EQ(log.find(player->id_user), std::string::npos) << log;
  EXPECT_EQ(log.find(Settings().session()), std::string::npos) << log;
}

TEST_F(UserSessionTest, AnEncipheredBundleComesFromItsV2Address) {
  Game();
  Build();
  Settings()._S3BucketURL = server.BaseUrl() + ReferenceGame::BUNDLE_PATH;
  Settings()._encryptedBundle = true;
  ASSERT_TRUE(Run(false).completed);
  // An assertion rather than an expectation: back() on the next line needs at least one request in
  // the list.
  ASSERT_EQ(BundleGets(), 1u);
  EXPECT_EQ(server.PageRequests().back().path, std::string(ReferenceGame::BUNDLE_PATH) + Game().BundleName() + "-v2");
  // With no refresh sent, the resources in the model can only have come from the deciphered
  // bundle.
  EXPECT_EQ(server.RequestCount("GameData/Refresh"), 0u);
  EXPECT_FALSE(gameData->Resources().empty());
}

TEST_F(UserSessionTest, EveryBadBundleEndsInTheRefreshAndNothingIsCached) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // The two bad crcs fail at different points: 32 times "a" has the right form and fails only
  // against the MD5 of the download, while "../../x" is turned down by its form.
  const Case cases[] = {
      {"a 404 page",
       [this] {
         // The fault is laid on for all 3 tries; with fewer, a retry would fetch the good bundle
         // and no refresh would follow.
         server.AddFault(std::string(ReferenceGame::BUNDLE_PATH) + Game().BundleName(), Fault::Status(404),
                           CallUserRegisterLoginBase::BUNDLE_TRIES);
       }},
      {"truncated",
       [this] {
         // Half the text goes out with status 200, so the status gives no hint and the content
         // check has to find the damage.
         const std::string half = BundleText().substr(0, BundleText().size() / 2);
         server.AddPage(ReferenceGame::BUNDLE_PATH + Game().BundleName(),
                        [half](const testing::PageRequest&) { return testing::PageReply{200, half}; });
       }},
      {"the wrong checksum", [this] { Game().SetAnnouncedCrc(std::string(32, 'a')); }},
      {"undecipherable",
       [this] {
         // The fault sits on the "-v2" address because that is the one asked for once bundles are
         // enciphered.
         Settings()._encryptedBundle = true;
         server.AddFault(std::string(ReferenceGame::BUNDLE_PATH) + Game().BundleName() + "-v2", Fault::Junk());
       }},
      {"a name that could leave the host", [this] { Game().SetBundle("../gamedata", BundleText()); }},
      {"a crc that is no MD5", [this] { Game().SetAnnouncedCrc("../../x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything a case may have changed is put back first: cached data, the request log, faults,
    // the bundle's name and crc, and the cipher flag further down.
    platform::Preferences::Current().DeleteAll();
    server.ClearRequests();
    server.ClearFaults();
    Game().SetBundle("gamedata-server", BundleText());
    Game().SetAnnouncedCrc("");
    Build();
    Settings()._S3BucketURL = server.BaseUrl() + ReferenceGame::BUNDLE_PATH;
    Settings()._encryptedBundle = false;
    // Runs after Build and after the defaults above, since a case overrides settings and server
    // answers that those lines would otherwise reset.
    c.arrange();
    Outcome outcome = Run(false);
    EXPECT_TRUE(outcome.completed);
    // Exactly one, as the request log was cleared at the top of the loop.
    EXPECT_EQ(server.RequestCount("GameData/Refresh"), 1u);
    EXPECT_FALSE(gameData->Resources().empty()) << "the refresh filled the model";
    EXPECT_EQ(platform::Preferences::Current().GetString("gdf"), "") << "nothing cached";
  }
}

// The name becomes part of a download address and a cache key.
TEST(GameDataBundleCheck, OnlyPlainNamesAndLowerCaseMd5sAreWellFormed) {
  const std::string md5 = "0123456789abcdef0123456789abcdef";
  // The accepted row uses each permitted kind of character. The others break one rule each: dots
  // in pairs, a slash, no name, a letter outside ASCII (two UTF-8 bytes), upper-case hex, and crcs
  // of 31 and 33 digits.
  struct Case {
    const char* name;
    std::string crc;
    bool ok;
  } cases[] = {
      {"gamedata-server_2.json", md5, true},
      {"..", md5, false},
      {"game..data", md5, false},
      {"a/b", md5, false},
      {"", md5, false},
      {"caf\xC3\xA9", md5, false},
      {"gamedata", "0123456789ABCDEF0123456789ABCDEF", false},
      {"gamedata", md5.substr(1), false},
      {"gamedata", md5 + "0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormed(GameDataBundle{c.name, c.crc}), c.ok) << c.name << " " << c.crc;
}

TEST_F(UserSessionTest, WhenDownloadAndRefreshBothFailTheCallFailsWithErrorDownloadingGameData) {
  Game();
  // Three 500 replies use up the 3 tries of the first run and leave none for the login that
  // follows, which can then fetch the bundle.
  server.AddFault(std::string(ReferenceGame::BUNDLE_PATH) + Game().BundleName(), Fault::Status(500),
                  CallUserRegisterLoginBase::BUNDLE_TRIES);
  server.AddFault("GameData/Refresh", Fault::Refuse(ErrorCodes::UnexpectedException));
  Build();
  Settings()._S3BucketURL = server.BaseUrl() + ReferenceGame::BUNDLE_PATH;
  Outcome outcome = Run(false);
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.errorCode, ErrorCodes::ErrorDownloadingGameData);
  EXPECT_EQ(BundleGets(), static_cast<size_t>(CallUserRegisterLoginBase::BUNDLE_TRIES));
  // Not logged in with an account that has no game data; only its id is kept, so the next
  // start logs in to it rather than opening a second one.
  EXPECT_TRUE(Settings().session().empty());
  EXPECT_TRUE(player->id_user.empty());
  // Copied before the second run, so that the login is compared with the id the failed
  // registration left.
  const std::string kept = gameData->LocalUserId();
  ASSERT_FALSE(kept.empty());

  Outcome next = Run(true);
  EXPECT_TRUE(next.completed);
  EXPECT_EQ(player->id_user, kept);
  // Counted over both runs: the second start sent a login and opened no new account.
  EXPECT_EQ(server.RequestCount("User/Register"), 1u);
}

TEST_F(UserSessionTest, ARegistrationAskedForWhileASlowOneIsOnTheWayWaitsForItsAnswer) {
  Game();
  server.AddFault("User/Register", Fault::Delay(2.0));
  Build();
  Settings()._S3BucketURL = server.BaseUrl() + ReferenceGame::BUNDLE_PATH;
  auto& controller = *Container().Resolve<CallUserController>();
  const std::optional<GeoIpResult> geo = GeoIpResult{"ES"};
  int completed = 0;
  // No failure callback is given, so a failed call would show as a counter that stops short and a
  // StepUntil that does not succeed.
  controller.Register([&] { ++completed; }, nullptr, geo);
  Step(600, 1.0f);  // a headless run's clock: ten minutes of frames while the reply is late
  controller.Register([&] { ++completed; }, nullptr, geo);
  // A login joins the open registration too: it completes with that answer, and no "User/Login"
  // request is sent for it.
  controller.Login([&] { ++completed; }, nullptr, geo);
  // The first registration's own callback and the two that joined it make 3.
  ASSERT_TRUE(StepUntil([&] { return completed == 3; }));
  EXPECT_EQ(server.RequestCount("User/Register"), 1u);
  EXPECT_EQ(server.RequestCount("User/Login"), 0u);

  // Answered: the next one goes out.
  controller.Login([&] { ++completed; }, nullptr, geo);
  ASSERT_TRUE(StepUntil([&] { return completed == 4; }));
  EXPECT_EQ(server.RequestCount("User/Login"), 1u);
}

TEST_F(UserSessionTest, LoginOfAnUnknownIdIsRefusedAndStoresNothing) {
  Game();
  // An id that was never registered on this server, so the login goes out and the server itself
  // turns it down.
  gameData->SetLocalUserId("nobody");
  Outcome outcome = Run(true);
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.errorCode, ErrorCodes::UnableToLoadUser);
  EXPECT_TRUE(Settings().session().empty());
  // The refusal ends the call before the game-data step, so the bundle host is not asked.
  EXPECT_EQ(BundleGets(), 0u);
}

}  // namespace
}  // namespace framework
