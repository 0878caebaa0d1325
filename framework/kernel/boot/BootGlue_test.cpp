// The start-up steps around the splash screen: the splash with its tips and progress,
// login errors routed to their popups, the platform sign-in and the account link.
#include "framework/kernel/boot/BootGlueTasks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "framework/kernel/boot/ISocialLinkCalls.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/tasks/TaskTestSupport.h"
#include "framework/kernel/ui/ButtonBase.h"
#include "framework/server/ErrorCodes.h"
#include "framework/services/auth/IAuthenticationSystem.h"
#include "platform/di/Context.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Localization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::SceneObject;
using platform::ui::CanvasGroup;
using platform::ui::Text;

// The platform sign-in, scripted: answers at once with success or failure, or never.
class ScriptedSignIn : public IAuthenticationSystem {
 public:
  // Never keeps the success callback in lateSuccess, so a test can answer after the time limit.
  enum class Answer { Succeed, Fail, Never };
  Answer answer = Answer::Succeed;
  bool signedIn = false;
  int authenticates = 0;
  std::function<void(const std::string&)> lateSuccess;

  // The same name keys the profile's social_network_data in the linked case below, and is sent
  // along by UpdateLink.
  std::string SocialNetworkName() const override { return "GooglePlay"; }
  void Authenticate(std::function<void(const std::string&)> onSucceed,
                    std::function<void(const std::string&)> onError) override {
    // Counts requests, which is how the tests tell a real sign-in from a start that skipped it.
    ++authenticates;
    switch (answer) {
      case Answer::Succeed:
        signedIn = true;
        // TaskAuthenticate reads this mark but doesn't write it, so the fake sets it, as it clears
        // it on failure. SignOff leaves it at 1, which makes the next start ask again.
        platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 1);
        onSucceed("g-42");
        break;
      case Answer::Fail:
        platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 0);
        onError("cancelled");
        break;
      // Leaves signedIn and the preferences alone; a test that sends the late answer sets signedIn
      // itself.
      case Answer::Never: lateSuccess = std::move(onSucceed); break;
    }
  }
  bool IsAuthenticated() const override { return signedIn; }
  std::string GetUserId() const override { return signedIn ? "g-42" : ""; }
  std::string GetServerAuthCode() const override { return signedIn ? "one-time-code" : ""; }
  void SignOff() override { signedIn = false; }
};

// The link calls, recorded; CheckLink fails with the scripted code (0: succeeds).
class RecordingLinkCalls : public ISocialLinkCalls {
 public:
  // By default the check reports that no link exists, the one answer that leads on to UpdateLink.
  int32_t checkFailsWith = ErrorCodes::SocialNetworkLinkDoesNotExist;
  std::vector<std::string> sent;
  void CheckLink(const std::string& id, std::function<void()> onOk, Failed onFail) override {
    sent.push_back("CheckLink id=" + id);
    // Answers within the call, so a test can look at the sent list right after notifying the bus.
    if (checkFailsWith == 0) onOk();
    else onFail(checkFailsWith);
  }
  void UpdateLink(const std::string& idUser, const std::string& id, const std::string& network,
                  const std::string& authCode, std::function<void()> onOk, Failed) override {
    // All the arguments go into one string, so a comparison catches two swapped ids as well as a
    // missing call.
    sent.push_back("UpdateLink idUser=" + idUser + " id=" + id + " socialNetwork=" + network + " authCode=" + authCode);
    onOk();
  }
};

// Sets up a kernel with one scene and one boot step, a project container with a message bus, and
// fakes for sign-in, link calls, preferences and the URL opener. The fakes are shared with the
// container, so a test can change them after a task was injected.
class BootGlueTest : public platform::ui::testing::UiTest {
 protected:
  BootGlueTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    // Kept in memory, so the sign-in marks start empty in each test and don't reach the machine's
    // own store.
    platform::Preferences::SetCurrent(prefs);
    platform::Localization::Shared().LoadFromDirectory(platform::Resources::Root() / "Localization");
    user->id_user = "u-1234";
    MakeEventSystem();
    SceneObject& core = Make("Core");
    // The refresh task makes the splash enter the Menu scene, and the kernel and boot objects
    // below Core have to survive that load.
    engine.DontDestroyOnLoad(core);
    kernel = &core.AddComponent<Kernel>();
    kernel->settings = std::make_shared<KernelSettings>();
    auto first = std::make_shared<SceneModel>();
    first->sceneName = "Menu";
    first->id = 1;
    first->loadType = SceneModel::LOAD_TYPE::ASYNC;
    kernel->settings->scenes.push_back(first);
    // Built in code under the same name as first->sceneName, by which the test later finds it.
    engine.RegisterScene("Menu", [](platform::Scene& s) { s.CreateObject("MenuRoot"); });
    boot = &Make("Boot", &core).AddComponent<TaskManager>();
    bootStep = &Make("BootStep", &core).AddComponent<testing::ProbeTask>();
    bootStep->isBoot = true;
    // The step stays open until the test completes it, so the boot's progress can be held at a
    // chosen value.
    bootStep->completeOnStart = false;
    boot->tasks.emplace_back(bootStep);
    kernel->tasks = boot;

    DIMessageBusInstaller busInstaller;
    platform::di::MethodInstaller bindings([this](platform::di::Container& c) {
      c.Bind<Kernel, Game::UI::ILoadingScreenListener>().FromInstance(kernel);
      // The very object the test holds: changing user later, as the linked case does, changes what
      // the tasks see.
      c.Bind<UserModel>().FromInstance(user);
      c.Bind<GameSettings>().FromInstance(gameSettings);
      c.Bind<IAuthenticationSystem>().FromInstance(signIn);
      c.Bind<ISocialLinkCalls>().FromInstance(linkCalls);
    });
    project = &platform::di::ProjectContext::Create({&busInstaller, &bindings});
    // Resolved from the same container as the tasks' bus, so what a test notifies here reaches
    // their handlers.
    bus = project->Resolve<IMessageBusGlobalSubscriber>();
    gameSettings->URL_GOOGLE_PLAY = "https://play.example/store/apps/details?id=snake";
    // Records addresses instead of opening them.
    platform::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
  }
  ~BootGlueTest() override {
    // Preferences, the project context and the application hooks are global; left in place they
    // would carry this test's state into the next, and the URL opener would still point at this
    // fixture.
    platform::di::ProjectContext::Reset();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::Application::ResetToDefaults();
  }

  CanvasGroup& Group(SceneObject& o) { return o.AddComponent<CanvasGroup>(); }
  Text& Label(const std::string& name, SceneObject& parent) {
    return MakeRect(name, parent, 0, 0, 400, 60).AddComponent<Text>();
  }
  // The splash as content lays it out: a bar, a tip and the version with the user id.
  SplashScreen& MakeSplash() {
    SceneObject& root = MakeCanvas("Splash");
    Group(root);
    SplashScreen& splash = root.AddComponent<SplashScreen>();
    SceneObject& bar = MakeRect("ProgressBar", root, 100, 200, 880, 40);
    splash.progressBarArea = &Group(bar);
    splash._progressBar = &bar.AddComponent<platform::ui::Slider>();
    SceneObject& tip = MakeRect("Tip", root, 100, 300, 880, 200);
    splash.tipArea = &Group(tip);
    splash.tipLabel = &Label("TipLabel", tip);
    SceneObject& version = MakeRect("Version", root, 0, 0, 400, 120);
    splash.versionArea = &Group(version);
    splash.versionLabel = &Label("VersionLabel", version);
    splash.userIdLabel = &Label("UserId", version);
    return splash;
  }
  // Makes a popup of the given type with a content panel. MakeRefreshTask hangs the labels and the
  // download button on that panel.
  template <class P>
  P& MakePopup(const std::string& name) {
    SceneObject& root = MakeCanvas(name);
    Group(root);
    P& popup = root.AddComponent<P>();
    popup.contentArea = &Group(MakeRect("Panel", root, 140, 700, 800, 500));
    // Starts inactive, so a popup seen later was brought up by the task.
    root.SetActive(false);
    return popup;
  }
  // Builds the splash, both popups and the task that ties them together, then injects them. The
  // task is not started; tests that need the splash shown call WaitDependencies.
  TaskRefreshSplashScreen& MakeRefreshTask() {
    splash = &MakeSplash();
    errorPopup = &MakePopup<LoginErrorPopup>("LoginError");
    errorPopup->errorMessageLabel = &Label("Message", errorPopup->contentArea->Owner());
    errorPopup->errorCodeLabel = &Label("Code", errorPopup->contentArea->Owner());
    versionPopup = &MakePopup<NewVersionPopup>("NewVersion");
    SceneObject& download = MakeImage("Download", versionPopup->contentArea->Owner(), 300, 50, 200, 100);
    versionPopup->downloadButton = &download.AddComponent<ButtonBase>();
    auto& task = Make("RefreshSplash").AddComponent<TaskRefreshSplashScreen>();
    // The fields are set before the injection below, because Inject initializes and hides the
    // popups it finds in them.
    task.splashScreen = splash;
    task._errorPopup = errorPopup;
    task._newVersionPopup = versionPopup;
    // Kept across the first scene's load, as the core scene's objects are.
    for (SceneObject* o : {&splash->Owner(), &errorPopup->Owner(), &versionPopup->Owner(), &task.Owner()}) {
      engine.DontDestroyOnLoad(*o);
      platform::di::EngineInjection::InjectTree(*o, *project);
    }
    return task;
  }
  // Injects the task but doesn't start it, so a test can change the scripted answer or the
  // preferences first.
  TaskAuthenticate& MakeAuthTask() {
    auto& task = Make("Authenticate").AddComponent<TaskAuthenticate>();
    task.Inject(*project);
    return task;
  }
  // Expected texts come from the same tables the game uses, so rewording a text doesn't break a
  // test.
  static std::string UiText(const std::string& key) { return platform::Localization::Shared().GetText(key, "UI"); }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::shared_ptr<UserModel> user = std::make_shared<UserModel>();
  std::shared_ptr<GameSettings> gameSettings = std::make_shared<GameSettings>();
  std::shared_ptr<ScriptedSignIn> signIn = std::make_shared<ScriptedSignIn>();
  std::shared_ptr<RecordingLinkCalls> linkCalls = std::make_shared<RecordingLinkCalls>();
  Kernel* kernel = nullptr;
  TaskManager* boot = nullptr;
  testing::ProbeTask* bootStep = nullptr;
  platform::di::Container* project = nullptr;
  std::shared_ptr<IMessageBusGlobalSubscriber> bus;
  SplashScreen* splash = nullptr;
  LoginErrorPopup* errorPopup = nullptr;
  NewVersionPopup* versionPopup = nullptr;
  // Addresses passed to the URL opener, in order.
  std::vector<std::string> opened;
};

TEST_F(BootGlueTest, TheSplashShowsATipTheVersionTheUserIdAndTheBootsProgress) {
  platform::testing::LogCapture log;
  // Started before the splash exists, so there is a boot progress of 0.4 for it to pick up.
  boot->StartTasks();
  bootStep->SetProgress(0.4f);
  TaskRefreshSplashScreen& task = MakeRefreshTask();
  // The task has no dependencies here, so this starts it at once.
  task.WaitDependencies();
  // Completed already, though the scene and the show still need the second stepped below.
  EXPECT_TRUE(task.IsCompleted());
  StepSeconds(1);
  EXPECT_TRUE(splash->IsVisible());
  EXPECT_TRUE(splash->HasFocus());
  EXPECT_NE(engine.GetScene("Menu"), nullptr) << "the first scene was entered";
  EXPECT_NEAR(splash->Progress(), 0.4f, 1e-5f) << "the boot's progress once the scene is in";
  EXPECT_EQ(splash->userIdLabel->GetText(), "u-1234");
  EXPECT_EQ(splash->versionLabel->GetText(), platform::Application::Version());
  EXPECT_THAT(splash->TipKey(), ::testing::StartsWith("UI_TIP_"));
  // The key is drawn at random, so the label is compared with the text of whichever key came up.
  EXPECT_EQ(splash->tipLabel->GetText(), UiText(splash->TipKey()));
  // Guards against a lookup that gives back the key itself, which the comparison above would not
  // notice.
  EXPECT_NE(splash->tipLabel->GetText(), splash->TipKey()) << "the tables have the tip";
  EXPECT_FLOAT_EQ(splash->tipArea->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(RectOf(splash->versionArea->Owner()).AnchoredPosition().x, -90);
  // The boot's one step is done, so the bar has to reach its end.
  bootStep->Complete();
  Step();
  EXPECT_FLOAT_EQ(splash->Progress(), 1);
  // The user id belongs on the label but must not appear in any log line.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("u-1234"), std::string::npos) << line.text;

  // Every five seconds the tip shrinks away and comes back with another.
  StepSeconds(3.3f);
  // About 4.3 s after the start (1 + 3.3), so the first tip is still at full size.
  EXPECT_FLOAT_EQ(splash->tipArea->GetTransform().LocalScale().x, 1);
  // Reaches about 5.1 s, just past the change, with the tip on its way down or back.
  StepSeconds(0.8f);
  EXPECT_LT(splash->tipArea->GetTransform().LocalScale().x, 1);
  // At about 5.6 s the change is over, and label and key must agree again.
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(splash->tipArea->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(splash->tipLabel->GetText(), UiText(splash->TipKey()));
}

TEST_F(BootGlueTest, TipsAreDrawnFromOneToTheirCount) {
  MakeRefreshTask();
  splash->Initialize();
  std::set<std::string> keys;
  // With 17 keys and even draws, 400 rounds miss a given key with a chance of (16/17)^400, about 3
  // in 100 billion, so the exact count below is dependable.
  for (int i = 0; i < 400; ++i) {
    splash->ShowRandomTip();
    keys.insert(splash->TipKey());
  }
  EXPECT_EQ(keys.size(), 17u);
  EXPECT_TRUE(keys.count("UI_TIP_1") && keys.count("UI_TIP_17"));
  // Catches a range that starts at 0 or runs one past the end, and a number padded with a zero.
  EXPECT_FALSE(keys.count("UI_TIP_0") || keys.count("UI_TIP_18") || keys.count("UI_TIP_01"));
}

// Sends one login error after another over the bus and checks that the right popup, and no other,
// opens. Then it tries the download button with and without focus.
TEST_F(BootGlueTest, LoginErrorsReachTheirPopups) {
  MakeRefreshTask();
  struct Case {
    int32_t code;
    const char* popup;
    const char* messageKey;
  };
  // The code 0 row opens the error popup while None opens nothing, which keeps the two from being
  // treated alike.
  for (const Case c : {Case{ErrorCodes::ProxyError, "LoginError", "UI_PROXY_ERROR"},
                       Case{ErrorCodes::ResultSessionAnotherDevice, "LoginError", "UI_LOGIN_ERROR_MESSAGE"},
                       Case{0, "LoginError", "UI_LOGIN_ERROR_MESSAGE"},
                       Case{ErrorCodes::ClientVersionRequireUpdate, "NewVersion", nullptr},
                       Case{ErrorCodes::None, nullptr, nullptr}}) {
    bus->Notify(LoginErrorEvent(2, c.code));
    // Gives the popup time to play its show before it is looked at.
    StepSeconds(0.5f);
    EXPECT_EQ(errorPopup->IsVisible(), c.popup && std::string(c.popup) == "LoginError") << c.code;
    EXPECT_EQ(versionPopup->IsVisible(), c.popup && std::string(c.popup) == "NewVersion") << c.code;
    // A hidden popup must be inactive too, not merely transparent.
    EXPECT_EQ(errorPopup->Owner().ActiveSelf(), errorPopup->IsVisible()) << c.code;
    if (c.messageKey) {
      EXPECT_EQ(errorPopup->errorMessageLabel->GetText(), UiText(c.messageKey));
      EXPECT_EQ(errorPopup->errorCodeLabel->GetText(),
                platform::Localization::Format(UiText("UI_LOGIN_ERROR_FORMAT"), c.code));
      // The comparison above would pass with a format that has no place for the code; this one
      // would not.
      EXPECT_NE(errorPopup->errorCodeLabel->GetText().find(std::to_string(c.code)), std::string::npos);
    }
    // Both are closed, whichever was open, so the next row starts from nothing visible.
    for (Game::UI::Menu* popup : {static_cast<Game::UI::Menu*>(errorPopup), static_cast<Game::UI::Menu*>(versionPopup)}) {
      popup->Hide();
      popup->LoseFocus();
    }
    StepSeconds(0.5f);
  }

  // The download button opens the store page, only while the popup has the focus.
  bus->Notify(LoginErrorEvent(2, ErrorCodes::ClientVersionRequireUpdate));
  StepSeconds(0.5f);
  // The middle of the button, counted from the panel's corner: 140 + 300 + 100 = 540 across and
  // 700 + 50 + 50 = 800 up.
  Tap({540, 800});
  EXPECT_THAT(opened, ElementsAre(gameSettings->URL_GOOGLE_PLAY));
  // Takes the focus without hiding, so the button is still on screen when it is tapped again.
  versionPopup->LoseFocus();
  Step(30);
  Tap({540, 800});
  EXPECT_EQ(opened.size(), 1u);
}

// Starts the hide before the show has played. It must wait for the show, hide the splash, and
// complete a second after the hide began.
TEST_F(BootGlueTest, TheHideWaitsForTheShowToEndThenCompletesASecondLater) {
  TaskRefreshSplashScreen& refresh = MakeRefreshTask();
  auto& hide = Make("HideSplash").AddComponent<TaskHideSplashScreen>();
  engine.DontDestroyOnLoad(hide.Owner());
  // Shows the usual wiring: the hide follows the refresh task, which completes while its splash is
  // still to appear.
  hide.dependencies.emplace_back(&refresh);
  refresh.WaitDependencies();
  hide.WaitDependencies();  // its dependency is done: it runs now, while the show has yet to play
  StepSeconds(0.7f);
  // At 0.7 s the show is over and the hide is playing.
  EXPECT_TRUE(splash->IsTransitioning()) << "hiding";
  StepSeconds(0.7f);
  // At 1.4 s the splash is gone, yet the second counted from Hide has not passed.
  EXPECT_FALSE(splash->IsVisible());
  EXPECT_FALSE(splash->Owner().ActiveSelf());
  EXPECT_FALSE(hide.IsCompleted());
  StepSeconds(0.5f);
  // Done by 1.9 s, which with the checks above puts the Hide call between 0.4 and 0.7 s.
  EXPECT_TRUE(hide.IsCompleted());
}

// Follows one task through three starts: the first asks and later links, the second finds the
// player signed in and skips, the third asks again after a sign-off.
TEST_F(BootGlueTest, SignInIsTriedOnceAndLinksTheAccountAfterTheNextLogin) {
  TaskAuthenticate& task = MakeAuthTask();
  task.WaitDependencies();
  EXPECT_EQ(signIn->authenticates, 1);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(prefs->GetInt(TaskAuthenticate::HAS_TRIED_AUTHENTICATION), 1);
  EXPECT_THAT(linkCalls->sent, IsEmpty()) << "the link waits for a login";
  bus->Notify(LoginOkEvent{});
  // The default check answer says there is no link, so the check is followed at once by the
  // update, with the profile's id and the sign-in's code.
  EXPECT_THAT(linkCalls->sent, ElementsAre("CheckLink id=g-42",
                                           "UpdateLink idUser=u-1234 id=g-42 socialNetwork=GooglePlay "
                                           "authCode=one-time-code"));
  // The first login ended the subscription, so this one finds no listener.
  bus->Notify(LoginOkEvent{});
  EXPECT_EQ(linkCalls->sent.size(), 2u) << "one link per sign-in";

  // Tried before and still signed in: no sign-in, no link.
  task.WaitDependencies();
  // The tried mark is set and the player is signed in, so the start completes without asking.
  EXPECT_EQ(signIn->authenticates, 1);
  EXPECT_TRUE(task.IsCompleted());
  // Signed in once, signed out since: asked again.
  signIn->SignOff();
  task.WaitDependencies();
  // HAS_BEEN_AUTHENTICATED is still 1 while signedIn is false, and that outweighs the tried mark.
  EXPECT_EQ(signIn->authenticates, 2);
}

// Covers the three ways in which a login after a sign-in must not send UpdateLink.
TEST_F(BootGlueTest, LinksAreLeftAloneForLinkedProfilesAndOtherCheckAnswers) {
  struct Case {
    const char* what;
    bool linked;
    int32_t checkFailsWith;
    size_t calls;
  };
  // Zero calls means the profile was already linked, so not even the check is sent; one call is
  // the check alone, without an update.
  for (const Case c : {Case{"already linked", true, ErrorCodes::SocialNetworkLinkDoesNotExist, 0},
                       Case{"the link exists", false, 0, 1}, Case{"another failure", false, 13, 1}}) {
    // Clears the tried mark of the row before. Without this the next task would complete without
    // signing in, never listen for a login, and send nothing.
    prefs->DeleteAll();
    linkCalls->sent.clear();
    linkCalls->checkFailsWith = c.checkFailsWith;
    user->social_network_data.clear();
    if (c.linked) user->social_network_data["GooglePlay"].id = "g-42";
    TaskAuthenticate& task = MakeAuthTask();
    task.WaitDependencies();
    bus->Notify(LoginOkEvent{});
    EXPECT_EQ(linkCalls->sent.size(), c.calls) << c.what;
    engine.DestroyNow(task.Owner());
  }
}

// A sign-in that doesn't answer must not hold up the start, and its late success must not link
// anything.
TEST_F(BootGlueTest, ASignInThatTakesTooLongLetsTheStartGoOnAndIsIgnoredLater) {
  signIn->answer = ScriptedSignIn::Answer::Never;
  TaskAuthenticate& task = MakeAuthTask();
  task.WaitDependencies();
  // 4.9 s is just inside the 5 s limit and the next step, to 5.1 s, just past it.
  StepSeconds(4.9f);
  EXPECT_FALSE(task.IsCompleted());
  StepSeconds(0.2f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.TimedOut());
  // Set by hand to look like a real late success. With the player signed in, the timeout is what
  // has to keep the link from being sent.
  signIn->signedIn = true;
  signIn->lateSuccess("g-42");
  bus->Notify(LoginOkEvent{});
  EXPECT_THAT(linkCalls->sent, IsEmpty());

  // A failure ends the step at once; the server settings can skip it altogether.
  prefs->DeleteAll();
  signIn->answer = ScriptedSignIn::Answer::Fail;
  signIn->signedIn = false;
  task.WaitDependencies();
  EXPECT_TRUE(task.IsCompleted());
  // The flag of the first run has to be cleared by the new one, or the failure would be dropped as
  // a late answer.
  EXPECT_FALSE(task.TimedOut());
}

// Answers from a thread of its own. The test has to join worker before this object goes, since
// destroying a joinable std::thread ends the program.
class ThreadedPush : public IPushMessagingController {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    // Initialize returns before the callback has to run, so the callback is moved into the thread,
    // which then owns it.
    worker = std::thread([done = std::move(onInitialized)] { done(); });
  }
  std::thread worker;
};

TEST_F(BootGlueTest, PushMessagingAnswersOnAnotherThreadAndTheTaskCompletesOnTheMainOne) {
  auto push = std::make_shared<ThreadedPush>();
  // The push binding lives in a container on top of the project's, so the fixture's own bindings
  // stay as they are.
  platform::di::Container container(project);
  container.Bind<IPushMessagingController>().FromInstance(push);
  auto& task = Make("Firebase").AddComponent<TaskInitializeFirebase>();
  task.Inject(container);
  task.WaitDependencies();
  // After the join the answer has surely been given, so the check below shows that it was held
  // back, not that it was slow.
  push->worker.join();
  EXPECT_FALSE(task.IsCompleted()) << "not off the main thread";
  // Runs the call posted to the main thread, which completes the task.
  Step();
  EXPECT_TRUE(task.IsCompleted());

  auto& alone = Make("NoPush").AddComponent<TaskInitializeFirebase>();
  // Never injected, so it has no controller and must complete at once instead of waiting for an
  // answer.
  alone.WaitDependencies();
  EXPECT_TRUE(alone.IsCompleted());
}

}  // namespace
}  // namespace framework
