/*
 * Wires a working ads layer for one test: the harness fills a container, runs the installer,
 * injects the provider and the system, and listens on the bus. A test steers it through the
 * configuration, the SDK scripts and the clock, then reads the results from the trace and the
 * recorders. Analytics and bus events go into the same vector, so a test can check their order
 * relative to each other. Member order and teardown order matter, because the parts refer to one
 * another by address.
 */
#pragma once
// Test support of the ads layer: the video ad system with one mediation provider over the
// mediation stand-in, in a container of its own with a fixed server clock, recording
// analytics, bus events, ad-viewed reports and milestones into one trace. Its objects are
// kept across scene loads and go with it; the engine must outlive it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/goals/IProgressGoalsSystem.h"
#include "framework/services/ads/AppLovinMaxVideoProvider.h"
#include "framework/services/ads/DIVideoAdInstaller.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "framework/services/ads/VideoEvents.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/serial/Serial.h"

namespace framework::testing {

// Unix time in seconds, not milliseconds.
constexpr int64_t START = 1'767'225'600;  // 2026-01-01 00:00 UTC

// Analytics and bus events as one trace.
class TraceAnalytics : public IAnalyticsProvider {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object.
  explicit TraceAnalytics(std::vector<std::string>& trace) : _trace(trace) {}
  // A design event named "ad" with categories "a" and "b" becomes "design ad|a|b". A video event
  // gives its action as a number, then zone and provider. Other event types leave no line but are
  // still reported as sent.
  bool SendEvent(std::shared_ptr<const IEvent> event) override {
    if (auto design = std::dynamic_pointer_cast<const DesignEvent>(event)) {
      std::string line = "design " + design->Name;
      for (const std::string& c : design->Categories) line += "|" + c;
      _trace.push_back(line);
    } else if (auto video = std::dynamic_pointer_cast<const VideoAdEvent>(event)) {
      _trace.push_back("video " + std::to_string(static_cast<int>(video->action)) + " " + video->zone + " " +
                       video->adProvider);
    }
    return true;
  }
  void Initialize(const std::string&, const std::string&) override {}
  void Resume() override {}
  void SetUserId(const std::string&) override {}
  // Accepted without a trace line, so a test cannot see these events in the trace.
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return true; }

 private:
  std::vector<std::string>& _trace;
};

// Records ad-viewed reports as pairs of revenue and extra text, in call order; the other goals are
// ignored.
class RecordingGoals : public IProgressGoalsSystem {
 public:
  void SendGoal(const std::string&) override {}
  void SendGoalWithExtraData(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, CallBase::Action, CallBase::Action) override {}
  void SendEventCompletedWithExtraData(const std::string&, const std::string&, const std::string&,
                                       const std::string&, const std::string&, CallBase::Action,
                                       CallBase::Action) override {}
  void SendAdViewed(double revenue, const std::string& extra) override { adViewed.push_back({revenue, extra}); }
  void SendNoAdsConverted() override {}
  std::vector<std::pair<double, std::string>> adViewed;
};

// Keeps the names in call order with repeats, so a milestone reported twice shows up twice.
class RecordingMilestones : public IAdMilestoneReporter {
 public:
  void ReportMilestone(const std::string& name) override { reported.push_back(name); }
  std::vector<std::string> reported;
};

class AdsHarness {
 public:
  // The models, trace and container are declared before the component references, so they already
  // exist when the components are created.
  explicit AdsHarness(platform::Engine& engine)
      : _engine(engine),
        restart(Persistent(engine, "AdsRestart").AddComponent<RestartManager>()),
        ads(Persistent(engine, "Ads")),
        system(ads.AddComponent<VideoAdSystem>()),
        provider(ads.AddComponent<AppLovinMaxVideoProvider>()) {
    // Switches video ads on and names a single provider, before anything is injected that could
    // read the configuration.
    SetConfiguration(R"({"video_ads_enabled": true, "video_ad_providers_order": ["AppLovinMax"]})");
    user->id_user = "player-1";
    container.Bind<UserModel>().FromInstance(user);
    container.Bind<IGameStaticModel>().FromInstance(staticModel);
    container.Bind<IGameDynamicModel>().FromInstance(dynamicModel);
    container.Bind<ServerTimeController>().FromInstance(clock);
    container.Bind<IAnalyticsProvider>().FromInstance(std::make_shared<TraceAnalytics>(trace));
    container.Bind<IMessageBus>().FromInstance(bus);
    container.Bind<IJsonSystem>().To<JsonSystem>().AsSingle();
    container.Bind<IProgressGoalsSystem>().FromInstance(goals);
    container.Bind<IAdMilestoneReporter>().FromInstance(milestones);
    // Bound by plain pointer, since the component belongs to its scene object and not to the
    // container.
    container.Bind<RestartManager>().FromInstance(&restart);
    container.Bind<platform::sdk::MediationSdk>().FromInstance(sdk);
    // The installer's fields are filled by hand here and must be set before InstallBindings runs.
    auto& installer = ads.AddComponent<DIVideoAdInstaller>();
    installer.videoAdSystem = &system;
    settings->sdkKey = "test-key";
    settings->androidRewardAdUnitId = "unit-r";
    settings->androidInterstitialAdUnitId = "unit-i";
    settings->androidBannerAdUnitId = "unit-b";
    installer.appLovinMaxSettings.asset = settings;
    installer.InstallBindings(container);
    // The provider joins the system's list before injection, and injection waits until the
    // bindings above are in place.
    system.adProviders.emplace_back(&provider);
    container.Inject(provider);
    container.Inject(system);
    // These handlers write to the trace, and the connections are stored so that the subscriptions
    // last as long as the harness.
    _connections.push_back(bus->Connect<StartedVideo>(this, &AdsHarness::OnStartedVideo));
    _connections.push_back(bus->Connect<RewardedVideo>(this, &AdsHarness::OnRewardedVideo));
    _connections.push_back(bus->Connect<EndedVideo>(this, &AdsHarness::OnEndedVideo));
    _connections.push_back(bus->Connect<FailedVideo>(this, &AdsHarness::OnFailedVideo));
    _connections.push_back(bus->Connect<VideoPlaybackStartedEvent>(this, &AdsHarness::OnStarted));
    _connections.push_back(bus->Connect<VideoPlaybackFinishedEvent>(this, &AdsHarness::OnFinished));
  }

  ~AdsHarness() {
    // Nothing of the ads layer may call into this harness once it is gone.
    _engine.DestroyNow(ads);
    // Goes after the ads object, because a controller disposed during a show still turns the
    // restart checks back on through this manager.
    _engine.DestroyNow(restart.Owner());
  }
  // The clock's lambda and the bus handlers hold this object's address, so a copy would leave them
  // pointing at the original.
  AdsHarness(const AdsHarness&) = delete;
  AdsHarness& operator=(const AdsHarness&) = delete;

  // The record is pasted in as raw JSON and must be a valid value: {"video_ads_enabled": false}
  // becomes {"config": {"config": {"video_ads_enabled": false}}}.
  void SetConfiguration(const std::string& record) {
    (void)platform::serial::PopulateText(*staticModel, R"({"config": {"config": )" + record + "}}");
  }
  // Replaces a variable of the same name. The type is fixed to "long", so pass a whole number as
  // text, such as "30".
  void SetVariable(const std::string& name, const std::string& value) {
    dynamicModel->gameVariables[name] = GameVariableModel{name, "long", value};
  }
  // Works on the same SDK object that is bound in the container, so script changes reach the ads
  // under test.
  platform::sdk::MediationSdk::FormatScript& Script(platform::sdk::MediationFormat f) { return sdk->Script(f); }
  // True only when the minimized check and the inactivity check are both on; one of them being off
  // is enough for false.
  bool RestartChecksOn() const { return !restart.isMinimizedCheckDisabled && !restart.isInactivityCheckDisabled(); }
  // The system as the container hands it out (not owned).
  std::shared_ptr<VideoAdSystem> Shared() { return std::shared_ptr<VideoAdSystem>(&system, [](VideoAdSystem*) {}); }

  // The clock reads this field at each call, so a test moves server time by assigning it: adding
  // 86400 goes one day ahead.
  int64_t now = START;
  std::shared_ptr<ServerTimeController> clock = std::make_shared<ServerTimeController>([this] { return now; });
  std::shared_ptr<UserModel> user = std::make_shared<UserModel>();
  std::shared_ptr<GameStaticModel<>> staticModel = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<MessageBus> bus = std::make_shared<MessageBus>();
  std::shared_ptr<RecordingGoals> goals = std::make_shared<RecordingGoals>();
  std::shared_ptr<RecordingMilestones> milestones = std::make_shared<RecordingMilestones>();
  std::shared_ptr<platform::sdk::MediationSdk> sdk = std::make_shared<platform::sdk::MediationSdk>();
  std::shared_ptr<AppLovinMaxSettings> settings = std::make_shared<AppLovinMaxSettings>();
  // Declared before the container and so destroyed after it, because the analytics object bound
  // there refers to this vector.
  std::vector<std::string> trace;
  platform::di::Container container;

 private:
  platform::Engine& _engine;

 public:
  RestartManager& restart;
  // Must stay declared before system and provider: members are initialized in declaration order,
  // and both components are added to this object.
  platform::SceneObject& ads;
  VideoAdSystem& system;
  AppLovinMaxVideoProvider& provider;

 private:
  // Uses nothing but its arguments, so the initializer list can call it before the harness is
  // complete.
  static platform::SceneObject& Persistent(platform::Engine& engine, const std::string& name) {
    platform::SceneObject& object = engine.CreateObject(name);
    engine.DontDestroyOnLoad(object);
    return object;
  }
  // The "bus" prefix tells these lines apart from the "design" and "video" lines of the analytics.
  void OnStartedVideo(const StartedVideo& e) { trace.push_back("bus StartedVideo " + e.type); }
  void OnRewardedVideo(const RewardedVideo&) { trace.push_back("bus RewardedVideo"); }
  void OnEndedVideo(const EndedVideo&) { trace.push_back("bus EndedVideo"); }
  void OnFailedVideo(const FailedVideo&) { trace.push_back("bus FailedVideo"); }
  // Today's count comes before the total: the first video today and fifth overall gives "bus
  // PlaybackStarted 1 5".
  void OnStarted(const VideoPlaybackStartedEvent& e) {
    trace.push_back("bus PlaybackStarted " + std::to_string(e.videoCountToday) + " " + std::to_string(e.videoCountTotal));
  }
  // The success flag precedes the counts, as in "bus PlaybackFinished true 1 5".
  void OnFinished(const VideoPlaybackFinishedEvent& e) {
    trace.push_back("bus PlaybackFinished " + std::string(e.success ? "true " : "false ") +
                    std::to_string(e.videoCountToday) + " " + std::to_string(e.videoCountTotal));
  }

  // Declared last and so destroyed first, which ends the subscriptions while the trace and the bus
  // still exist.
  std::vector<platform::Connection> _connections;
};

}  // namespace framework::testing
