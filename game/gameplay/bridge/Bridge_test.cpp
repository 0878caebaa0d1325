// The bridge's contributions to the framework: the event context, the language set-up and
// the small helpers, alone and inside the authored core scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/logging/Debug.h"
#include "framework/server/consent/IdfaSystem.h"
#include "framework/server/goals/IProgressGoalsSystem.h"
#include "framework/server/ranking/RankingSettings.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "game/gameplay/bridge/BridgeComponents.h"
#include "game/gameplay/bridge/BridgeWidgets.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/meta/ranking/DIRankingInstaller.h"
#include "game/gameplay/bridge/InitLocale.h"
#include "game/gameplay/bridge/PelloryBiGameEvents.h"
#include "platform/di/Context.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"

namespace game {
namespace {

using framework::BiGameEventModel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Prepares what a boot of the core scene needs and afterwards clears the process-wide state, so
// that the tests do not depend on their order.
class BridgeTest : public platform::testing::EngineTest {
 protected:
  BridgeTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    // Preferences in memory start empty, so no user id or language saved by an earlier run can
    // change a result.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    framework::RegisterKernelComponents();
    RegisterBridgeComponents();
    RegisterRankingComponents();  // the game's controller, which the core scene names
  }
  ~BridgeTest() override {
    // The container, the CoreService instance and the goal source are static and outlive the
    // fixture. Left in place, they would make the next test start with a ready framework or a
    // foreign goal.
    platform::di::ProjectContext::Reset();
    platform::Instance<CoreService>::ResetForTests();
    PelloryBiGameEventProvider::SetCurrentGoalSource(nullptr);
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  }
};

// Puts a project container with nothing but a user profile around the provider. The provider is
// not injected, so the container is its only way to this profile.
class EventContextTest : public BridgeTest {
 protected:
  EventContextTest() {
    platform::di::MethodInstaller profile([this](platform::di::Container& c) {
      // The container shares this very object, so a change the test makes to the user later is
      // seen by the provider without binding again.
      c.Bind<framework::UserModel>().FromInstance(user);
    });
    platform::di::ProjectContext::Create({&profile});
    // The profile is filled but id_user stays empty, which lets the test show that the data is
    // held back until there is a login.
    user->test_ab_current = "t";
    user->test_ab_current_variant = "B";
    user->resources["coins"].SetValue(2100);
    user->resources["gems"].SetValue(3);
  }

  // Member initialisers run before the constructor body, so the profile already exists when the
  // installer binds it.
  std::shared_ptr<framework::UserModel> user = std::make_shared<framework::UserModel>();
  PelloryBiGameEventProvider provider;
};

// Asks the same provider twice, before and after the login, so the differences come only from the
// user id and the goal source.
TEST_F(EventContextTest, TheProfileCountsOnlyWhileLoggedInAndTheGoalComesFromTheLevelRun) {
  BiGameEventModel out = provider.CreateEventModelBase();
  EXPECT_EQ(out.current_goal, "_START");  // no level run known
  EXPECT_THAT(out.current_subgoals, ElementsAre("CORE_SUB_GOAL"));
  EXPECT_THAT(out.player_tags, IsEmpty());  // not logged in
  EXPECT_THAT(out.current_resources, IsEmpty());
  EXPECT_FALSE(out.noads);
  EXPECT_EQ(out.ads_viewed, 0);
  EXPECT_TRUE(out.event_name.empty());

  // Setting the id is all it takes to count as logged in; the tags and resources were there from
  // the start.
  user->id_user = "u7";
  PelloryBiGameEventProvider::SetCurrentGoalSource([] { return std::string("PROGRESS_2"); });
  out = provider.CreateEventModelBase();
  EXPECT_EQ(out.current_goal, "PROGRESS_2");
  // The tag joins the running test and its variant with a slash: "t" and "B" give "t/B".
  EXPECT_THAT(out.player_tags, ElementsAre("t/B"));
  EXPECT_EQ(out.current_resources, (std::map<std::string, double>{{"coins", 2100}, {"gems", 3}}));
  EXPECT_EQ(provider.GetVariant(), 0);
  EXPECT_FALSE(provider.GetNoAds());
  EXPECT_FALSE(provider.ShouldStoreUniqueEvent("goal_reached"));
}

// The container is created without installers, so no event queue is bound. The task must still
// complete.
TEST_F(BridgeTest, WithoutAQueueTheContextTaskStillCompletesAndSaysSo) {
  platform::di::Container& project = platform::di::ProjectContext::Create();
  auto& task = Make("SetContext").AddComponent<PelloryTaskSetBiGameEventDataProvider>();
  // Injection and start are called by hand here, in the order the task needs: it looks for the
  // queue in what it was injected with.
  task.Inject(project);
  platform::testing::LogCapture log;
  task.WaitDependencies();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Tasks# SetContext has no event queue"));
}

// Boots the authored core scene as the game does, through CoreService, and then checks the
// services it bound. The later steps build on the earlier ones, since they all use the same
// container and queue.
TEST_F(BridgeTest, TheCoreSceneGivesTheQueueTheGameContextItsServerSenderBindsTheRecordingServicesAndStartsThePurchases) {
  platform::testing::TempFolder data;  // the queue's file starts empty; the device store's unconfirmed purchases
  // The data path is global to the process, so the former one is kept and put back in the last
  // line.
  const auto formerData = platform::Application::PersistentDataPath();
  platform::Application::SetPersistentDataPath(data.Path());
  // Lets the engine find "Snake - Core" among the assets; the menu scene is a small one built in
  // code.
  platform::UseAssetScenes(engine);
  engine.RegisterScene("Snake - Menu", [](platform::Scene& s) { s.CreateObject("Menu"); });
  engine.LoadScene("Snake - Menu");
  platform::testing::LogCapture log;
  CoreService& core = CoreService::Instance();
  // The limit of ten frames turns a boot that never gets ready into a failure with the log
  // attached, instead of an endless loop.
  for (int frames = 0; !core.Ready() && frames < 10; ++frames) Step();
  ASSERT_TRUE(core.Ready()) << log.Dump();
  // Ready only means that the container is installed. The start-up tasks get three more frames to
  // complete before their log lines are checked.
  Step(3);
  EXPECT_TRUE(log.Contains("#Tasks# SetBiGameEventDataProvider completed."));
  EXPECT_TRUE(log.Contains("#Tasks# InitNativeInApps completed.")) << log.Dump();
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "")) << log.Dump();

  // The stand-in store's catalogue with its localized prices, and the purchase services.
  auto store = core.Resolve<framework::INativeInAppSystem>();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->areNativeInAppsLoaded());
  // The count is asserted first because at() throws for a key that is not there.
  ASSERT_EQ(store->nativeInApps().count("com.snake.coins1"), 1u);
  EXPECT_EQ(store->nativeInApps().at("com.snake.coins1").price(), "€1.99");
  EXPECT_NE(core.Resolve<framework::IInAppSystem>(), nullptr);
  EXPECT_NE(core.Resolve<framework::IInGameSystem>(), nullptr);

  auto queue = core.Resolve<framework::BiGameEventSystem>();
  ASSERT_NE(queue, nullptr);
  // The cast succeeds only if the bridge's task has put the game's provider into the queue.
  EXPECT_NE(std::dynamic_pointer_cast<PelloryBiGameEventProvider>(queue->DataProvider()), nullptr);
  EXPECT_FALSE(queue->SystemActive());  // offline: no server switched it on
  // Plays the server's part: a text variable with the value "True" under the key the queue looks
  // up. Changing the model alone is not enough, because the queue reads it when a provider is set.
  framework::GameVariableModel active{framework::BiGameEventSystem::SYSTEM_ACTIVE_KEY, "string", "True", {}};
  core.Resolve<framework::IGameDynamicModel>()->GetGameVariables().insert_or_assign(active.Name, active);
  queue->SetDataProvider(queue->DataProvider());  // reads the server variables again
  core.Resolve<framework::BiGameEventUseCases>()->EnqueueGoalEvent();
  // Exactly one event shows that the queue was switched on and that nothing had been queued while
  // it was off.
  ASSERT_EQ(queue->Queued().size(), 1u);
  EXPECT_EQ(queue->Queued()[0].event_name, "goal_reached");
  // No goal source is set in this test, so the provider falls back to "_START".
  EXPECT_EQ(queue->Queued()[0].current_goal, "_START");
  // The project container holds every installer the scene lists: the game's ranking
  // controller over the framework's settings, progress goals and the tracking question.
  EXPECT_NE(std::dynamic_pointer_cast<RankingController>(core.Resolve<framework::IRankingController>()), nullptr);
  EXPECT_NE(core.Resolve<framework::RankingSettings>(), nullptr);
  EXPECT_NE(core.Resolve<framework::IProgressGoalsSystem>(), nullptr);
  EXPECT_NE(core.Resolve<framework::IdfaSystem>(), nullptr);

  // The queue leaves over the game server's call, not the local recorder.
  auto sender = core.Resolve<framework::IBiGameEventSender>();
  ASSERT_NE(sender, nullptr);
  EXPECT_TRUE(sender->CarriesQueue());

  // Development builds record analytics: the authored settings switch them on. Until the
  // facade is started with the player's country the app analytics service takes nothing,
  // so the send answers false; the recording provider has it all the same.
  EXPECT_FALSE(core.Resolve<framework::IAnalyticsProvider>()->SendEvent(
      std::make_shared<framework::DesignEvent>("VIDEO_INTERSTITIAL")));
  // After the ads' report that their first rewarded load found an ad.
  EXPECT_THAT(core.Resolve<framework::RecordingAnalyticsProvider>()->Lines(),
              ElementsAre("VideoAdEvent VIDEO action=Available zone= provider= type=Rewarded",
                          "DesignEvent VIDEO_INTERSTITIAL value=none parameters={} categories=[]"));
  platform::Application::SetPersistentDataPath(formerData);
}

// ChooseLanguage is static and takes all it needs as arguments, so this test does without an
// engine or settings.
TEST(InitLocaleChoiceTest, DevelopmentBuildsHonourTheForcedLanguageAndDevicesMapToSpanishOrEnglish) {
  using Code = framework::KernelSettings::LANGUAGE_CODE;
  struct Case {
    bool debugBuild;
    Code forced;
    const char* device;
    const char* expected;
  };
  // The first two cases differ only in the build: with DE forced on a Spanish device, a
  // development build gives "DE" and a release build "ES". Catalan and Basque devices also get
  // Spanish; German and unknown ones get English.
  for (const Case& c : {Case{true, Code::DE, "Spanish", "DE"}, Case{false, Code::DE, "Spanish", "ES"},
                        Case{true, Code::DISABLED, "Catalan", "ES"}, Case{true, Code::ZH_TW, "English", "ZH_TW"},
                        Case{false, Code::DISABLED, "Basque", "ES"}, Case{false, Code::DISABLED, "German", "EN"},
                        Case{false, Code::DISABLED, "Unknown", "EN"}}) {
    EXPECT_EQ(InitLocale::ChooseLanguage(c.debugBuild, c.forced, c.device), c.expected)
        << c.debugBuild << " " << c.device;
  }
}

// Gives InitLocale a sheet to switch in, and afterwards restores the application, culture and
// language settings, which are shared by the whole process.
class InitLocaleTest : public BridgeTest {
 protected:
  InitLocaleTest() {
    // The sheet holds only EN and ES. The test below relies on JA being absent.
    platform::Localization::Shared().LoadSheet("UI", R"({"EN": {"UI_PLAY": "Play"}, "ES": {"UI_PLAY": "Jugar"}})");
    // Starting in English makes a switch to Spanish visible.
    platform::Localization::Shared().SetLanguage("EN");
  }
  ~InitLocaleTest() override {
    platform::Application::ResetToDefaults();
    platform::Culture::SetCurrent("");
    platform::Localization::Shared().SetLanguage("EN");
  }
  void Create(framework::KernelSettings::LANGUAGE_CODE forced) {
    auto settings = std::make_shared<framework::KernelSettings>();
    settings->forcedLanguage = forced;
    // The settings are assigned inside the batch, so the component already has them when the batch
    // ends and it picks the language. The tests check the result without stepping a frame.
    engine.BeginBatch();
    auto& locale = Make("InitLocale").AddComponent<InitLocale>();
    locale._kernelSettings.asset = settings;
    engine.EndBatch();
  }
};

TEST_F(InitLocaleTest, SwitchesToTheDeviceLanguageAndTurkishCultureFormatsAsAmerican) {
  platform::Application::SetSystemLanguage("Spanish");
  // Asserted because the check for "en-US" below would prove little if the Turkish culture had
  // never been set.
  ASSERT_TRUE(platform::Culture::SetCurrent("TR-tr"));
  Create(framework::KernelSettings::LANGUAGE_CODE::DISABLED);
  EXPECT_EQ(platform::Localization::Shared().CurrentLanguage(), "ES");
  EXPECT_EQ(platform::Culture::Current().Name(), "en-US");
  // Turkish formatting would group with dots, as in 1.234.567, so the commas show that the
  // replacement also reaches number formatting.
  EXPECT_EQ(platform::Culture::Current().FormatInteger(1234567), "1,234,567");

  // Another culture stays; a language no sheet holds leaves the current one.
  platform::Culture::SetCurrent("de-DE");
  // Both branches must end in ES. A development build is forced to JA, which the sheet lacks, so
  // the current language stays; another build follows the device, which is still Spanish.
  Create(framework::Debug::isDebugBuild() ? framework::KernelSettings::LANGUAGE_CODE::JA
                                          : framework::KernelSettings::LANGUAGE_CODE::DISABLED);
  EXPECT_EQ(platform::Culture::Current().Name(), "de-DE");
  EXPECT_EQ(platform::Localization::Shared().CurrentLanguage(), "ES");
}

TEST_F(BridgeTest, TheWelcomeLabelShowsTheServerTextOrTheNotice) {
  auto dynamicModel = std::make_shared<framework::GameDynamicModel>();
  struct Case {
    const char* type;  // null: no variable
    const char* expected;
  };
  // The three cases are a text variable, no variable at all, and a variable whose type "long" does
  // not fit its text "Hello". The last two give the same notice.
  for (const Case& c : {Case{"string", "Hello"}, Case{nullptr, "No welcome message deteceted!"},
                        Case{"long", "No welcome message deteceted!"}}) {
    dynamicModel->gameVariables.clear();
    if (c.type) dynamicModel->gameVariables["welcome_msg"] = framework::GameVariableModel{"welcome_msg", c.type, "Hello"};
    platform::SceneObject& object = Make("Welcome");
    auto& label = object.AddComponent<platform::ui::Text>();
    auto& welcome = object.AddComponent<SetWelcomeMsg>();
    welcome._label.Reset(&label);
    // Sets the field directly in place of Inject. It has to happen before the step, because
    // OnStart reads the model and the label just once.
    welcome._gameDynamicModel = dynamicModel;
    Step();
    EXPECT_EQ(label.GetText(), c.expected) << (c.type ? c.type : "none");
  }
  // Not injected: the notice.
  platform::SceneObject& object = Make("Unbound");
  auto& label = object.AddComponent<platform::ui::Text>();
  // The model stays null here, and OnStart has to cope with that as well.
  object.AddComponent<SetWelcomeMsg>()._label.Reset(&label);
  Step();
  EXPECT_EQ(label.GetText(), "No welcome message deteceted!");
}

TEST_F(BridgeTest, TheAdvertisingHolderSurvivesSceneLoadsAndTheReviewRequestDoesNothing) {
  engine.RegisterScene("A", [](platform::Scene& s) {
    s.CreateObject("Tracking").AddComponent<AdvertisingTrackingService>();
    s.CreateObject("Review").AddComponent<NativeReviewRequest>();
  });
  engine.RegisterScene("B", [](platform::Scene& s) { s.CreateObject("Other"); });
  engine.LoadScene("A");
  // Called while scene A is loaded, since the object is gone after the next load.
  engine.FindObjectOfType<NativeReviewRequest>()->RequestReview("Rate us", "Enjoying it?", "0");
  engine.LoadScene("B");
  Step();
  EXPECT_NE(engine.FindObjectOfType<AdvertisingTrackingService>(), nullptr);
  // The review object is the counterpart: its loss proves that scene A was really unloaded, so the
  // holder survived through its own doing.
  EXPECT_EQ(engine.FindObjectOfType<NativeReviewRequest>(), nullptr);
}

}  // namespace
}  // namespace game
