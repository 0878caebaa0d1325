// The inbox read from a reply's "inbox": ids in order and by expiry, texts by sheet and
// key or by language with its fallbacks, types by name; the server operations against
// the reference server, whose replies are what the system reads next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/meta/inbox/CoreInBoxSystem.h"
#include "framework/server/catalogue/InBoxCalls.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Localization.h"

namespace framework {
namespace {

using Ids = std::vector<std::string>;

// Reads only: replies are written straight into the dynamic data that the system was given through
// the container, and no server layer is bound. The server operations are exercised by InboxCalls
// further down.
class InboxTest : public ::testing::Test {
 protected:
  // The model has to be bound before Inject, which is where the system takes it from the
  // container. Both sheets hold "hello" with different English texts, so a test can tell which
  // sheet was read.
  InboxTest() {
    container.Bind<IGameDynamicModel>().FromInstance(dynamicData);
    system.Inject(container);
    texts.LoadSheet("MESSAGES",
                    R"({"EN": {"hello": "Hello"}, "ES": {"hello": "Hola"}, "AR_SA": {"hello": "Marhaba"}})");
    texts.LoadSheet("UI", R"({"EN": {"hello": "Hello from UI", "gift": "A gift"}})");
    texts.SetLanguage("EN");
  }
  // The localization is shared by the whole process, so the language a test ends on would
  // otherwise carry over into the next one.
  ~InboxTest() override { texts.SetLanguage("EN"); }

  // Populates the existing model in place, so the system sees the new inbox without being injected
  // again. A failed ASSERT here returns from this helper only, not from the test that called it.
  void Reply(const std::string& inbox) {
    ASSERT_TRUE(platform::serial::PopulateText(*dynamicData, R"({"inbox": )" + inbox + "}").ok());
  }
  // Holds translations for EN and AR_SA but none for ES, which makes ES the language that has to
  // fall back.
  static TextType Title(bool translate, std::string key) {
    TextType title;
    title.translate = translate;
    title.key = std::move(key);
    title.translations["EN"] = "english";
    title.translations["AR_SA"] = "arabic";
    return title;
  }

  // Declared ahead of the container and the system, so it is constructed before them and destroyed
  // after them.
  platform::testing::LogCapture log;
  platform::Localization& texts = platform::Localization::Shared();
  platform::di::Container container;
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  CoreInBoxSystem system;
};

TEST_F(InboxTest, ListsAndSortsTheMessagesOfTheLatestInbox) {
  EXPECT_TRUE(system.GetMessagesIds().empty());  // no inbox yet
  EXPECT_EQ(system.GetMessageCount(), 0);
  EXPECT_EQ(system.GetMessage("a"), nullptr);
  Reply(R"({"last_refresh": 5, "message_count": 3, "messages": {
      "late": {"id": "late", "type": " rewards ", "expiration": 300},
      "early": {"id": "early", "type": "Gacha", "expiration": 100,
                "body": {"loot": [{"type": "RESOURCES", "json": "gold", "value": 5}]}},
      "mid": {"id": "mid", "type": "POSTCARD", "expiration": 200}}})");
  // The record's order is neither alphabetical (early, late, mid) nor by expiry, so a sorted
  // answer would fail here.
  EXPECT_EQ(system.GetMessagesIds(), (Ids{"late", "early", "mid"}));
  // Expirations 100, 200 and 300 give early, mid, late.
  EXPECT_EQ(system.GetSortedMessagesIds(), (Ids{"early", "mid", "late"}));
  EXPECT_EQ(system.GetMessageCount(), 3);
  // Stops the test on null, since the next lines dereference the message.
  ASSERT_NE(system.GetMessage("early"), nullptr);
  EXPECT_EQ(system.GetMessage("early")->body.loot.size(), 1u);
  // Type names match without regard to case or surrounding spaces: " rewards " reads as REWARDS
  // and "Gacha" as GACHA. A name that is not known, such as POSTCARD, reads as NONE.
  EXPECT_EQ(system.GetMessage("late")->GetType(), Message::MessageType::REWARDS);
  EXPECT_EQ(system.GetMessage("early")->GetType(), Message::MessageType::GACHA);
  EXPECT_EQ(system.GetMessage("mid")->GetType(), Message::MessageType::NONE);
  EXPECT_EQ(system.GetMessage("gone"), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "does not contains a message with key: gone"));
  // A later reply's inbox replaces the record.
  Reply(R"({"message_count": 1, "messages": {"only": {"id": "only", "expiration": 1}}})");
  // The three earlier messages are gone, so populating replaces the message map and does not merge
  // into it.
  EXPECT_EQ(system.GetMessagesIds(), (Ids{"only"}));
  EXPECT_EQ(system.GetMessageCount(), 1);
}

TEST_F(InboxTest, TextsComeBySheetAndKeyOrByLanguage) {
  struct Case {
    const char* name;
    TextType title;
    const char* language;
    const char* text;
  };
  // With EN erased only the AR_SA text is left, so a lookup in ES finds neither its own language
  // nor the fallback.
  TextType noEnglish = Title(false, "");
  noEnglish.translations.erase("EN");
  // The key counts only when translate is set. "UI/hello/extra" reads sheet UI, key hello and
  // gives "Hello from UI", where the messages sheet would have given "Hello"; the "ignored" key
  // has no effect because translate is off.
  const Case cases[] = {
      {"sheet and key", Title(true, "UI/gift"), "EN", "A gift"},
      {"a key alone reads the messages sheet", Title(true, "hello"), "ES", "Hola"},
      {"two slashes use the first two parts", Title(true, "UI/hello/extra"), "EN", "Hello from UI"},
      {"the current language's translation", Title(false, "ignored"), "AR_SA", "arabic"},
      {"a language without one falls back to EN", Title(false, ""), "ES", "english"},
      {"without EN either, empty", noEnglish, "ES", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    texts.SetLanguage(c.language);
    EXPECT_EQ(c.title.GetText(), c.text);
  }
  // No case above combines translate with an empty key, so the error line checked next comes from
  // this call.
  EXPECT_EQ(Title(true, "").GetText(), "");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "translation key of the title is empty"));
}

using platform::serial::Json;
using testing::ReferenceServer;
using testing::ServerReply;
using testing::ServerRequest;

// The reference server keeps an inbox: a refresh brings two messages, a delete or a claim
// takes one away (a claim answers its prizes); every reply carries the inbox as it is.
class InboxCalls : public testing::ServerFixture {
 protected:
  InboxCalls() {
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      installer.InstallBindings(c);
    };
    // One handler serves the three commands. Each closure keeps its own std::string copy of the
    // name, so the comparisons below compare text and not pointers.
    for (const char* command : {"InBox/Refresh", "InBox/Delete", "InBox/Claim"})
      server.AddCommand(
          command,
          [this, command = std::string(command)](const ServerRequest& request, ReferenceServer&) {
            const Json* id = platform::serial::FindMember(request.parameters, "message_id");
            // Refused before the held list is touched, so a refusal leaves the server's inbox as
            // it was.
            if (id && *id == "gone") return ServerReply::Refused(ErrorCodes::InBoxMessageNotFound);
            // A refresh starts again from both messages, whatever was deleted or claimed before
            // it.
            if (command == "InBox/Refresh") held = {"a", "b"};
            // An id that is not held erases nothing and the reply is still Ok; only "gone" is
            // refused.
            if (id) std::erase(held, id->get<std::string>());
            // Starts as an object so that an emptied inbox is sent as {} and not as null.
            Json messages = Json::object();
            for (const std::string& m : held) messages[m] = {{"id", m}, {"expiration", 100}};
            // After deleting "a" from a and b this carries message_count 1 and the single message
            // "b".
            Json reply = {{"dynamicData", {{"inbox", {{"message_count", held.size()}, {"messages", messages}}}}}};
            if (command == "InBox/Claim")
              reply["prizes"] = Json::parse(R"([{"type": "RESOURCES", "json": "coins", "value": 50}])");
            return ServerReply::Ok(reply);
          },
          true);
  }

  // Runs the operation; answers "ok" or "fail <code>" once it ended.
  template <class C>
  std::string Run(const std::function<void(IInBoxSystem&, std::function<void(C&)>, std::function<void(C&)>)>& op) {
    // Empty means not ended yet; both callbacks write a text that is not empty, which is what the
    // wait below tests.
    std::string outcome;
    op(
        *Container().Resolve<IInBoxSystem>(), [&](C&) { outcome = "ok"; },
        [&](C& call) { outcome = "fail " + std::to_string(call.errorCode); });
    // EXPECT, because ASSERT cannot be used in a function that returns a value. On a timeout the
    // empty outcome then fails the caller's comparison too.
    EXPECT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    return outcome;
  }

  std::vector<std::string> held;  // the server's inbox, on its thread
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  DIInboxSystemInstaller& installer = Make("Inbox").AddComponent<DIInboxSystemInstaller>();
};

TEST_F(InboxCalls, EachOperationSendsItsCommandAndTheReplyIsWhatTheInboxReadsNext) {
  Settings().SetSession(server.OpenSession());
  auto& inbox = *Container().Resolve<CoreInBoxSystem>();
  // Both types must lead to one instance, since Run goes through the interface while the reads
  // below use the class.
  EXPECT_EQ(Container().Resolve<IInBoxSystem>().get(), &inbox);

  EXPECT_EQ(Run<CallInBoxRefresh>([](auto& s, auto ok, auto fail) { s.Refresh(ok, fail); }), "ok");
  EXPECT_EQ(inbox.GetMessagesIds(), (Ids{"a", "b"}));
  EXPECT_EQ(server.Requests().back().session, Settings().session());

  EXPECT_EQ(Run<CallInBoxDelete>([](auto& s, auto ok, auto fail) { s.Delete("a", ok, fail); }), "ok");
  EXPECT_EQ(server.Requests().back().parameters["message_id"], "a");
  EXPECT_EQ(inbox.GetMessagesIds(), (Ids{"b"}));

  // Called directly and not through Run, because the test needs the prizes from the call object
  // that onOk receives.
  size_t prizes = 0;
  bool ended = false;
  inbox.Claim(
      "b", [&](CallInBoxClaim& call) { prizes = call.prizes.size(), ended = true; },
      [&](CallInBoxClaim&) { ended = true; });
  ASSERT_TRUE(StepUntil([&] { return ended; }));
  EXPECT_EQ(prizes, 1u);
  EXPECT_EQ(server.Requests().back().parameters["message_id"], "b");
  // "a" was deleted above and "b" has just been claimed, so the server's inbox is empty as well.
  EXPECT_TRUE(inbox.GetMessagesIds().empty());
  EXPECT_EQ(inbox.GetMessageCount(), 0);
}

TEST_F(InboxCalls, ARefusalReachesOnFailWithTheCallAndMissingCallbacksAreSkipped) {
  Settings().SetSession(server.OpenSession());
  EXPECT_EQ(Run<CallInBoxClaim>([](auto& s, auto ok, auto fail) { s.Claim("gone", ok, fail); }),
            "fail " + std::to_string(ErrorCodes::InBoxMessageNotFound));
  EXPECT_EQ(Run<CallInBoxDelete>([](auto& s, auto ok, auto fail) { s.Delete("gone", ok, fail); }),
            "fail " + std::to_string(ErrorCodes::InBoxMessageNotFound));
  // With no callbacks there is nothing to wait on, so the next two lines watch the effects: first
  // the request reaching the server, then its two messages arriving in the dynamic data.
  Container().Resolve<IInBoxSystem>()->Refresh(nullptr, nullptr);
  EXPECT_TRUE(StepUntil([&] { return server.RequestCount("InBox/Refresh") == 1; }));
  EXPECT_TRUE(StepUntil([&] { return Container().Resolve<CoreInBoxSystem>()->GetMessageCount() == 2; }));
}

}  // namespace
}  // namespace framework
