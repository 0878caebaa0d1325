// Chests and spins: the local checks in their order with their codes, the calls sent when
// they pass, the chest removed before the prizes are handed over, and the prizes posted on
// the bus first. The reference server answers the chest and spin commands.
#include "framework/meta/chests/ChestSystem.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/chests/DIChestInstaller.h"
#include "framework/meta/chests/GachaSpinSystem.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;
using testing::ReferenceServer;
using testing::ServerReply;
using testing::ServerRequest;

// The fixture sets both the wall clock and the server's reference time to this second, so chest
// and spin times can be written as offsets from it.
constexpr int64_t NOW = 1'750'000'000;
// Two prizes, whose "json" texts make up the line "prizes coins sword" that the tests expect
// through Prizes().
const char* PRIZES = R"([{"type":"resources","json":"coins","value":50},{"type":"ITEMS","json":"sword","value":1}])";

// Writes a time through the serializer's own UtcTime code, so that the JSON built in these tests
// has the form the records are read from.
std::string Iso(int64_t unixSeconds) {
  Json out;
  platform::serial::WriteContext context;
  UtcTime::WriteJson(UtcTime::FromUnixSeconds(unixSeconds), out, context);
  return out.get<std::string>();
}

// Runs the real chest and spin systems, made by their installers, over data objects the fixture
// keeps hold of. A test can therefore change resources, records or definitions directly and the
// next call sees the change.
class Chests : public testing::ServerFixture {
 public:  // the case tables call the helpers

  Chests() {
    // The data is bound by instance so that the systems and the tests share the same objects.
    // Members are initialised before this body runs, so the lambda finds them ready whenever the
    // container calls it.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<IGameStaticModel>().FromInstance(staticData);
      c.Bind<UserController>().FromInstance(&user);
      c.Bind<morvane::buildings::BuildingsController>().FromInstance(rules);
      chestInstaller.InstallBindings(c);
      gachaInstaller.InstallBindings(c);
    };
    // The time conversion is a table of steps: each price holds from its range value up to the
    // next. So 59 s left cost 5 gems, while 60 s and 3600 s both cost 10.
    rules->resources = std::make_shared<morvane::resources::ResourcesWarehouse>();
    EXPECT_TRUE(rules->resources->Init(R"([{"id":"gems","premium":true},
        {"id":"time","premium_conversion_range":[0,60],"premium_conversion_value":[5,10]}])"));
    // Ten gems are exactly the dearest step, so a test needs to take away only one to have an
    // opening refused. Three tickets are one more than the daily spin costs.
    player->resources["gems"].SetValue(10);
    player->resources["tickets"].SetValue(3);
    user.Show(player);
    for (const char* command : {"ChestsService/StartOpen", "ChestsService/OpenInstantly", "ChestsService/FinishOpen",
                                "FreeChestsService/FinishOpen", "ChestsService/FinishOpenInstantly", "Spin/Launch"})
      server.AddCommand(
          command,
          [](const ServerRequest& request, ReferenceServer&) {
            // Starting an opening yields no prizes, so its reply is empty; the other commands
            // share one prize reply.
            if (request.command == "ChestsService/StartOpen") return ServerReply::Ok();
            return ServerReply::Ok({{"prizes", Json::parse(PRIZES)}});
          },
          true);
  }
  void SetUp() override {
    // The clock and the reference time are set to the same second. Tests that need another server
    // time then move only the wall clock, as the spin test does.
    engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(NOW));
    Container().Resolve<ServerTimeController>()->SetReferenceTime(NOW);
    Settings().SetSession(server.OpenSession());
    // The wooden chest takes 3600 s to open. The daily spin costs 2 tickets and runs from 100 s
    // before NOW to 100 s after it.
    ASSERT_TRUE(platform::serial::PopulateText(*staticData, R"({"chests":{"wooden":{"id":"wooden","time_to_open":3600}},
        "spins":{"daily":{"id":"daily","active":true,"start_date":")" + Iso(NOW - 100) + R"(","end_date":")" +
                                                                  Iso(NOW + 100) + R"(","resource":"tickets","amount":2}}})")
                    .ok());
  }

  // A player chest in the model and the registry, opening from `start` to `finish` when
  // `opening`.
  std::shared_ptr<ChestDynamicModel> AddChest(const std::string& id, bool opening, int64_t start = NOW - 10,
                                              int64_t finish = NOW + 50, bool free = false) {
    // Every test chest uses the wooden template, whatever its own times say. The chest has to be
    // both in the dynamic data and in the registry, because the tests expect a finished one to
    // leave both.
    auto record = std::make_shared<ChestDynamicModel>();
    record->id = id;
    record->templateId = "wooden";
    record->isOpening = opening;
    record->startOpenTime = UtcTime::FromUnixSeconds(start);
    record->finishOpenTime = UtcTime::FromUnixSeconds(finish);
    if (free)
      dynamicData->SetFreeChest(id, record);
    else
      dynamicData->SetPlayerChest(id, record);
    auto model = Container().Resolve<ChestFactory>()->Create();
    // The record is read back from the dynamic data, here and for the return value, so the
    // registered model and the test work on what the data holds and need not assume it is the
    // object made above.
    model->Init(free ? dynamicData->GetFreeChest(id) : dynamicData->GetPlayerChest(id), staticData->GetChest("wooden"));
    Registry().Register(id, model);
    return free ? dynamicData->GetFreeChest(id) : dynamicData->GetPlayerChest(id);
  }

  ChestSystem& System() { return *Container().Resolve<ChestSystem>(); }
  IWarehouse<ChestModel>& Registry() { return *Container().Resolve<IWarehouse<ChestModel>>(); }

  // What the callbacks of one operation left behind. Success and error write to the same line, so
  // one comparison shows both which callback ran and what it was given.
  struct Outcome {
    bool done = false;
    std::string line;
  };
  // The callback keeps a reference to the outcome, which must therefore outlive the reply; tests
  // hold it as a local and wait with Settle() before leaving the scope.
  ChestSystem::Success Prizes(Outcome& o) {
    return [&o](const std::vector<GachaPrizesModel>& prizes) {
      o.done = true;
      o.line = "prizes";
      for (const auto& prize : prizes) o.line += " " + prize.json;
    };
  }
  ChestSystem::Error Code(Outcome& o) {
    return [&o](int32_t code) {
      o.done = true;
      o.line = std::to_string(code);
    };
  }
  // Steps the engine until a callback has run. The expectation does not end the test, so if none
  // runs the failure is recorded and an empty line is returned.
  std::string Settle(Outcome& o) {
    EXPECT_TRUE(StepUntil([&] { return o.done; }));
    return o.line;
  }

  // Held by reference: the component belongs to the object made here, not to the fixture.
  UserController& user = Make("User").AddComponent<UserController>();
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<GameStaticModel<>> staticData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<morvane::buildings::BuildingsController> rules =
      std::make_shared<morvane::buildings::BuildingsController>();
  DIChestInstaller& chestInstaller = Make("Chests").AddComponent<DIChestInstaller>();
  DIGachaInstaller& gachaInstaller = Make("Gacha").AddComponent<DIGachaInstaller>();
};

// Each chest is built to fail at one particular check, and every case passes a null success
// callback because none may succeed.
TEST_F(Chests, EachOperationRefusesWithTheFirstFailedCheckAndSendsNothing) {
  AddChest("closed", false, 0, NOW - 100);  // its template's hour to pay, not its record's past
  AddChest("opening", true);                         // finishes in 50 s
  AddChest("done", true, NOW - 3600, NOW);            // finished just now
  // With 3600 s left the price is 10, and the start and finish times are both valid, so only the
  // lack of gems can refuse it.
  AddChest("pricey", true, NOW - 10, NOW + 3600);     // 10 gems left to pay: 10 at 60 s and more
  // Its 20 s left would cost 5 gems, which the 9 held cover, so the refusal has to come from the
  // start time.
  AddChest("future", true, NOW + 10, NOW + 20);       // not started yet
  AddChest("soon", true, NOW - 10, NOW + 1);          // finishes in a second
  // One gem short of the dearest step: enough for any chest with under 60 s left, too little for
  // the two cases that expect a lack of resources.
  player->resources["gems"].SetValue(9);
  using Op = std::function<void(ChestSystem&, Outcome&, Chests&)>;
  // One refused operation: the text that names it in a failure message, the call itself and the
  // expected code.
  struct Case {
    const char* what;
    Op op;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"start: unknown", [](auto& s, auto& o, auto& t) { s.StartOpen("nope", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidInstanceId},
      {"start: opening", [](auto& s, auto& o, auto& t) { s.StartOpen("opening", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidState},
      {"instantly: opening",
       [](auto& s, auto& o, auto& t) { s.OpenInstantly("opening", "opening", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidState},
      {"instantly: 3600 s left cost 10, 9 held",
       [](auto& s, auto& o, auto& t) { s.OpenInstantly("closed", "closed", nullptr, t.Code(o)); },
       ErrorCodes::ChestsNotEnoughResources},
      {"finish: closed", [](auto& s, auto& o, auto& t) { s.FinishOpen("closed", "closed", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidState},
      {"finish: a second before the finish time",
       [](auto& s, auto& o, auto& t) { s.FinishOpen("soon", "soon", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidTime},
      {"free finish: unknown", [](auto& s, auto& o, auto& t) { s.FinishOpenFree("nope", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidInstanceId},
      {"finish instantly: at the finish time",
       [](auto& s, auto& o, auto& t) { s.FinishOpenInstantly("done", "done", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidTime},
      {"finish instantly: before the start",
       [](auto& s, auto& o, auto& t) { s.FinishOpenInstantly("future", "future", nullptr, t.Code(o)); },
       ErrorCodes::ChestsInvalidTime},
      {"finish instantly: too dear",
       [](auto& s, auto& o, auto& t) { s.FinishOpenInstantly("pricey", "pricey", nullptr, t.Code(o)); },
       ErrorCodes::ChestsNotEnoughResources},
  };
  // Nothing steps the engine between the call and the check, so a refusal has to reach the error
  // callback before the operation returns.
  for (const Case& c : cases) {
    Outcome o;
    c.op(System(), o, *this);
    EXPECT_TRUE(o.done) << c.what;
    EXPECT_EQ(o.line, std::to_string(c.code)) << c.what;
  }
  // Counted once after the whole table: a request sent by any one case would show here.
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(Chests, AFinishedChestIsRemovedBeforeItsPrizesArePostedAndHandedOver) {
  // The finish time is NOW itself, which FinishOpen accepts; the case table shows a chest one
  // second short of it being refused.
  AddChest("done", true, NOW - 3600, NOW);
  std::vector<std::string> timeline;
  struct Listener {
    std::vector<std::string>* timeline;
    std::shared_ptr<GameDynamicModel> model;
    // Notes how many prizes were posted and whether the dynamic data still had the chest at that
    // moment, which cannot be found out once the call has settled.
    void On(const EventGachaCallSuccessful& e) {
      timeline->push_back("bus " + std::to_string(e.prizes.size()) + (model->GetPlayerChest("done") ? " held" : ""));
    }
  } listener{&timeline, dynamicData};
  // Subscribed before the operation starts, so that the post is not missed.
  Bus().SubscribeToGlobalBus<EventGachaCallSuccessful>(&listener, &Listener::On);

  Outcome o;
  System().FinishOpen("done", "done", Prizes(o), Code(o));
  EXPECT_EQ(Settle(o), "prizes coins sword");
  timeline.push_back(o.line);
  // Copied, so that the checks below do not depend on the server's request list.
  const ServerRequest sent = server.Requests().back();
  EXPECT_EQ(sent.command, "ChestsService/FinishOpen");
  EXPECT_EQ(sent.parameters["id"], "done");
  // The server time goes out as whole Unix seconds in text form.
  EXPECT_EQ(sent.parameters["time"], std::to_string(NOW));
  EXPECT_EQ(sent.session, Settings().session());
  EXPECT_EQ(dynamicData->GetPlayerChest("done"), nullptr);
  EXPECT_EQ(Registry().Find("done"), nullptr);
  // The bus saw the prizes with the chest still held; the reply removed it before the caller.
  EXPECT_EQ(timeline, (std::vector<std::string>{"bus 2 held", "prizes coins sword"}));
}

TEST_F(Chests, AFreeChestIsFoundAndRemovedAsFreeAndAFailedCallReportsTheCallError) {
  // The last argument stores the record among the free chests, so a lookup among the player's
  // chests would not find it.
  AddChest("gift", true, NOW - 3600, NOW - 1, true);
  // Checked first, so that the null expected after the call means the chest was removed and not
  // that it was never registered.
  ASSERT_NE(Registry().Find("gift"), nullptr);
  Outcome o;
  System().FinishOpenFree("gift", Prizes(o), Code(o));
  EXPECT_EQ(Settle(o), "prizes coins sword");
  EXPECT_EQ(server.Requests().back().command, "FreeChestsService/FinishOpen");
  EXPECT_EQ(dynamicData->GetFreeChest("gift"), nullptr);
  EXPECT_EQ(Registry().Find("gift"), nullptr);

  // Whatever the server's code, a failed call is ResultCallError, and the chest stays.
  AddChest("closed", false);
  // The injected code differs from the expected one on purpose, to show that the server's own code
  // is not passed on.
  server.AddFault("ChestsService/StartOpen", testing::Fault::Refuse(ErrorCodes::ChestsInvalidTemplateId));
  Outcome refused;
  System().StartOpen("closed", [&] { refused = {true, "started"}; }, Code(refused));
  EXPECT_EQ(Settle(refused), std::to_string(ErrorCodes::ResultCallError));
  EXPECT_NE(dynamicData->GetPlayerChest("closed"), nullptr);
  Outcome started;
  // The same request now succeeds: the fault served only one call, and the failed attempt left the
  // chest ready to be started again.
  System().StartOpen("closed", [&] { started = {true, "started"}; }, Code(started));
  EXPECT_EQ(Settle(started), "started");
}

TEST_F(Chests, PricesComeFromTheWholeSecondsLeftAndThePremiumOfTheProfile) {
  // 59.9 s left is priced as 59 s (5 gems), a minute as 10.
  auto record = AddChest("opening", true);
  // FromUnixSeconds takes whole seconds, so the fraction has to come in through JSON. The first 19
  // characters hold the date and time down to the second, and ".9Z" replaces the rest, giving 59.9
  // s left.
  ASSERT_TRUE(platform::serial::PopulateText(*record, R"({"finishOpenTime":")" + Iso(NOW + 59).substr(0, 19) +
                                                         R"(.9Z"})")
                  .ok());
  std::chrono::seconds left{};
  EXPECT_EQ(System().GetOpenInstantlyPriceQuantity(*record, left), 5);
  EXPECT_EQ(left.count(), 59);
  record->finishOpenTime = UtcTime::FromUnixSeconds(NOW + 60);
  EXPECT_EQ(System().GetOpenInstantlyPriceQuantity(*record, left), 10);
  // Past the finish the price stops at 0, while the time left is still reported as negative, here
  // -5.
  record->finishOpenTime = UtcTime::FromUnixSeconds(NOW - 5);
  EXPECT_EQ(System().GetOpenInstantlyPriceQuantity(*record, left), 0);
  EXPECT_EQ(left.count(), -5);
  EXPECT_EQ(System().GetOpenInstantlyPriceResource(), "gems");

  // A closed chest has its whole opening time left.
  AddChest("closed", false);
  // The record's own times would give 50 s left, but they do not count until the chest is opening;
  // the 3600 s come from the template.
  EXPECT_EQ(System().GetOpenTimeLeft(*Registry().Find("closed")).count(), 3600);

  // The premium held is the profile's: with 10 gems an instant opening goes.
  Outcome o;
  // The whole opening time costs 10 gems and 10 are held, so an amount equal to the price is
  // enough.
  System().OpenInstantly("closed", "closed", Prizes(o), Code(o));
  EXPECT_EQ(Settle(o), "prizes coins sword");
  EXPECT_EQ(server.Requests().back().command, "ChestsService/OpenInstantly");
}

TEST_F(Chests, TimesPastTheThirtyTwoBitRangeAndPricesBelowZeroBuyNothingFree) {
  // 2^31 s and more left: the dearest step, not a wrapped time priced at 0.
  auto record = AddChest("far", true, NOW - 10, NOW + (int64_t{1} << 31) + 10);
  std::chrono::seconds left{};
  EXPECT_EQ(System().GetOpenInstantlyPriceQuantity(*record, left), 10);
  EXPECT_EQ(left.count(), (int64_t{1} << 31) + 10);
  // One gem below the price of 10, so a refusal proves that the full price was asked.
  player->resources["gems"].SetValue(9);
  Outcome far;
  System().FinishOpenInstantly("far", "far", nullptr, Code(far));
  EXPECT_EQ(Settle(far), std::to_string(ErrorCodes::ChestsNotEnoughResources));

  // Data that converts time to a negative price: shown as 0 and refused, never paid out.
  ASSERT_TRUE(rules->resources->Init(R"([{"id":"time","premium_conversion_range":[0],"premium_conversion_value":[-5]}])"));
  // With nothing held, a plain comparison would not refuse: 0 < -5 is false, and so is 0 < 0 for
  // the price as shown. The codes expected below need a check of the converted price itself.
  player->resources["gems"].SetValue(0);
  AddChest("opening", true);
  AddChest("closed", false);
  // The price can be asked for a registered chest model as well as for a bare record.
  EXPECT_EQ(System().GetOpenInstantlyPriceQuantity(*Registry().Find("closed"), left), 0);
  Outcome opening, closed;
  System().FinishOpenInstantly("opening", "opening", nullptr, Code(opening));
  System().OpenInstantly("closed", "closed", nullptr, Code(closed));
  EXPECT_EQ(Settle(opening), std::to_string(ErrorCodes::ChestsNotEnoughResources));
  EXPECT_EQ(Settle(closed), std::to_string(ErrorCodes::ChestsNotEnoughResources));
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(Chests, ASpinIsCheckedAgainstItsDefinitionTheClockAndTheProfileThenSent) {
  auto& spins = *Container().Resolve<GachaSpinSystem>();
  // Gives each launch its own outcome and waits for it, so a local refusal and a server reply are
  // compared in the same way.
  auto launch = [&](const std::string& id) {
    Outcome o;
    spins.LaunchSpin(id, Prizes(o), Code(o));
    return Settle(o);
  };
  EXPECT_EQ(launch("nope"), std::to_string(ErrorCodes::SpinNotFound));
  player->resources["tickets"].SetValue(1);
  EXPECT_EQ(launch("daily"), std::to_string(ErrorCodes::SpinNotEnoughResources));
  // Exactly the spin's amount, which is enough.
  player->resources["tickets"].SetValue(2);
  EXPECT_EQ(launch("daily"), "prizes coins sword");
  EXPECT_EQ(server.Requests().back().command, "Spin/Launch");
  EXPECT_EQ(server.Requests().back().parameters["spin"], "daily");

  // The end date is excluded, the start date included.
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(NOW + 100));
  EXPECT_EQ(launch("daily"), std::to_string(ErrorCodes::SpinInvalidDate));
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(NOW - 100));
  // The two tickets still suffice after the earlier launch, because LaunchSpin does not lower the
  // profile's amount and this server's reply carries only prizes.
  EXPECT_EQ(launch("daily"), "prizes coins sword");
  // The active flag is checked before the dates, so the expected code does not depend on what the
  // entry's dates are now.
  ASSERT_TRUE(platform::serial::PopulateText(*staticData, R"({"spins":{"daily":{"id":"daily","active":false}}})").ok());
  EXPECT_EQ(launch("daily"), std::to_string(ErrorCodes::SpinNotActive));
}

TEST(GachaPrizes, TheTypeReadsItsNameInAnyOfThreeCasesAndWritesTheName) {
  GachaPrizesModel prize;
  // Upper case, lower case and a capital first letter are all read; a text that names no type
  // gives NONE and is not an error.
  for (const auto& [text, type] : std::vector<std::pair<std::string, GachaType>>{
           {"ITEMS", GachaType::ITEMS}, {"skins", GachaType::SKINS}, {"Characters", GachaType::CHARACTERS},
           {"gold", GachaType::NONE}, {"", GachaType::NONE}}) {
    prize.type = text;
    EXPECT_EQ(prize.Type(), type) << text;
  }
  // The text is what the prize stores, and Type() works the value out from it; setting a type
  // writes the upper-case name back.
  prize.SetType(GachaType::RESOURCES);
  EXPECT_EQ(prize.type, "RESOURCES");
}

}  // namespace
}  // namespace framework
