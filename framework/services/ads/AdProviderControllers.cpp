/*
 * Drives rewarded, interstitial and banner ads through the mediation SDK. Initialize subscribes to
 * the format's SDK events and then starts the first load; those callbacks move the flags, answer
 * the stored requesters and pass the details to an event service if there is one. The two
 * full-screen kinds share a base that pairs BeginShow with EndShow: the first ending to arrive
 * takes the requester, and later ones find no show in progress and stop. A show that was hidden,
 * failed or timed out starts the next load, and a failed load schedules its own retry. The factory
 * collects settings and services from the container and passes them to the controllers it makes.
 */
#include "framework/services/ads/AdProviderControllers.h"

#include <algorithm>
#include <cmath>

#include "framework/kernel/boot/RestartManager.h"
#include "framework/services/ads/AppLovinMaxSettings.h"
#include "framework/services/ads/IVideoAdEventsServices.h"
#include "framework/services/ads/VideoLog.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/mediation/MediationSdk.h"

namespace framework {

namespace {
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationBannerPosition;
using platform::sdk::MediationErrorInfo;
using platform::sdk::MediationFormat;
using platform::sdk::MediationReward;

// Caps the exponent, so the wait stops growing at 2^6 = 64 s from the sixth failure in a row.
constexpr int MAX_RETRY_EXPONENT = 6;

// Only TOP maps to the top; a value outside the enum also lands at the bottom.
MediationBannerPosition Map(EBannerPosition position) {
  return position == EBannerPosition::TOP ? MediationBannerPosition::TopCenter : MediationBannerPosition::BottomCenter;
}

// Answers once: the requester is dropped before it is called.
void TakeAndAnswer(AdAnswer& requester, bool value) {
  // A moved-from std::function has an unspecified state, so the slot is set to null explicitly.
  // Emptying it before the call also lets the callback store a new requester in the same slot, for
  // example by calling LoadAd, without losing it afterwards.
  AdAnswer taken = std::move(requester);
  requester = nullptr;
  // Requesters are optional, and calling an empty std::function would throw.
  if (taken) taken(value);
}
}  // namespace

// ---- the full-screen base ----

FullScreenAdController::FullScreenAdController(EAdType type, std::string adUnitId, platform::Component& executor,
                                               AdControllerServices services)
    : _type(type), _adUnitId(std::move(adUnitId)), _executor(executor), _services(std::move(services)) {}

// Stops the waits but answers nobody; pending requesters get their answer from Dispose, which has
// to run before destruction if they are to hear anything.
FullScreenAdController::~FullScreenAdController() {
  // The waits run on the executor and call back into this controller.
  CancelRetry();
  if (_timeLimit.IsRunning()) _executor.StopRoutine(_timeLimit);
}

// ldexp(1, n) is 2^n. The clamp gives 2 s for zero or a negative count, 8 s for 3 failures and 64
// s for 9.
float FullScreenAdController::RetryDelaySeconds(int failures) {
  return std::ldexp(1.0f, std::clamp(failures, 1, MAX_RETRY_EXPONENT));
}

// Unsubscribing and cancelling the retry come first, so neither an SDK event nor a new load can
// follow the answers given here. A repeated call with no new request in between answers nothing,
// because both slots are already empty.
void FullScreenAdController::Dispose() {
  _connections.clear();
  CancelRetry();
  AdAnswer requester;
  if (EndShow(requester)) Answer(requester, false);
  AnswerLoad(false);
}

// Holds one load requester at a time: a newer request replaces one still waiting. The requester is
// stored before Load so that a result reported during the SDK call already finds it.
void FullScreenAdController::LoadAd(AdAnswer onAdLoaded) {
  _onAdLoaded = std::move(onAdLoaded);
  Load();
}

// Can be called with no wait pending. The handle is reset as well, so it no longer refers to a
// stopped routine.
void FullScreenAdController::CancelRetry() {
  if (_retryWait.IsRunning()) _executor.StopRoutine(_retryWait);
  _retryWait = {};
}

// The count goes up before the delay is computed, so the first failure waits 2 s and the second 4
// s. The old wait is cancelled first, which leaves at most one retry pending.
void FullScreenAdController::RetryAfterFailure() {
  ++_retryAttempt;
  CancelRetry();
  _retryWait = _executor.StartRoutine(RetryWait(RetryDelaySeconds(_retryAttempt)));
}

platform::Routine FullScreenAdController::RetryWait(float seconds) {
  co_await platform::WaitSeconds(seconds);
  // Cleared before Load, because Load calls CancelRetry and would otherwise try to stop the
  // routine it is running in.
  _retryWait = {};
  Load();
}

// Both ShowAd methods call this before the SDK's show call, so an end reported during that call
// already finds the show in progress, with its requester and context in place.
void FullScreenAdController::BeginShow(const std::string& context, AdAnswer onAdShown) {
  _context = context;
  _onAdShown = std::move(onAdShown);
  _showing = true;
  if (RestartManager* restart = _services.restartManager.Get()) restart->DisableRestart();
  // A limit left from an earlier show would otherwise end the new one too soon.
  if (_timeLimit.IsRunning()) _executor.StopRoutine(_timeLimit);
  _timeLimit = _executor.StartRoutine(ShowTimeLimit(_services.showTimeLimitSeconds));
}

platform::Routine FullScreenAdController::ShowTimeLimit(float seconds) {
  // Counts real time, unlike the retry wait, so a slowed or stopped game clock does not stretch
  // the limit.
  co_await platform::WaitRealSeconds(seconds);
  // Cleared first for the same reason as in RetryWait: the timeout ends in EndShow, which stops a
  // time limit that is still running.
  _timeLimit = {};
  if (!_showing) co_return;
  platform::Log::Warning("#Video# " + ToText(_type) + " show had no end after " +
                         std::to_string(static_cast<int>(seconds)) + " s: counted as failed to display.");
  OnShowTimedOut();
}

// The single gate for ending a show. It returns the requester instead of calling it, so that the
// caller can inform the event service and start the next load before the requester's code runs.
bool FullScreenAdController::EndShow(AdAnswer& requester) {
  if (!_showing) return false;
  _showing = false;
  if (_timeLimit.IsRunning()) _executor.StopRoutine(_timeLimit);
  _timeLimit = {};
  if (RestartManager* restart = _services.restartManager.Get()) restart->EnableRestart();
  requester = std::move(_onAdShown);
  _onAdShown = nullptr;
  return true;
}

// Passes the stored slot by reference, so answering empties it and a second result for the same
// load reaches nobody.
void FullScreenAdController::AnswerLoad(bool loaded) { Answer(_onAdLoaded, loaded); }

void FullScreenAdController::Answer(AdAnswer& requester, bool value) { TakeAndAnswer(requester, value); }

// ---- rewarded ----

AppLovinRewardedAdProviderController::AppLovinRewardedAdProviderController(
    std::string adUnitId, platform::Component& executor, AdControllerServices services,
    std::shared_ptr<IVideoAdRewardedEventsService> eventsService)
    : FullScreenAdController(EAdType::Rewarded, std::move(adUnitId), executor, std::move(services)),
      _eventsService(std::move(eventsService)) {}

// Subscribes before the first Load, so its result cannot be missed. The handlers capture this, so
// the connections must not outlive the controller.
void AppLovinRewardedAdProviderController::Initialize() {
  _available = false;
  _showing = false;
  _onAdLoaded = nullptr;
  _onAdShown = nullptr;
  // Dropping the old subscriptions keeps a repeated Initialize from handling the same event twice.
  _connections.clear();
  auto& events = _services.sdk->Events(MediationFormat::Rewarded);
  _connections.push_back(events.loaded.Add([this](const std::string&, const MediationAdInfo* info) {
    _available = true;
    // After a success the next failure starts again from the 2 s wait.
    _retryAttempt = 0;
    LogVideo("AppLovinMax loaded rewarded video");
    AnswerLoad(true);
    if (_eventsService) _eventsService->OnVideoLoadSuccess(AdInfo::From(info));
  }));
  _connections.push_back(events.loadFailed.Add([this](const std::string&, const MediationErrorInfo& error) {
    _available = false;
    RetryAfterFailure();
    AdAnswer requester;
    // A failed load also ends a show still in progress. In that case the show's requester gets the
    // false; the load's requester gets it only when no show was running.
    const bool endedShow = EndShow(requester);
    if (_eventsService) _eventsService->OnVideoLoadFailed(AdErrorInfo::From(error));
    if (endedShow) Answer(requester, false);
    else AnswerLoad(false);
  }));
  _connections.push_back(events.displayFailed.Add(
      [this](const std::string&, const MediationErrorInfo& error, const MediationAdInfo*) {
        // Goes through the same method as the time limit, so whichever comes first ends the show.
        OnDisplayFailed(AdErrorInfo::From(error));
      }));
  _connections.push_back(events.displayed.Add([this](const std::string&, const MediationAdInfo* info) {
    if (_eventsService) _eventsService->OnVideoDisplayed(AdInfo::From(info), _context);
  }));
  _connections.push_back(events.clicked.Add([this](const std::string&, const MediationAdInfo* info) {
    if (_eventsService) _eventsService->OnVideoClicked(AdInfo::From(info), _context);
  }));
  _connections.push_back(
      events.hidden.Add([this](const std::string&, const MediationAdInfo* info) { OnHidden(AdInfo::From(info)); }));
  _connections.push_back(
      events.receivedReward.Add([this](const std::string&, const MediationReward&, const MediationAdInfo* info) {
        if (!_showing) return;  // a show already ended gives nothing
        if (_eventsService) _eventsService->OnVideoRewardReceived(AdInfo::From(info), _context);
        // Only noted here; the requester hears of it when the ad is hidden. The reward therefore
        // has to arrive before the hidden event to count.
        _rewarded = true;
      }));
  // _context is not cleared when a show ends, so revenue reported late still carries the context
  // of the latest show.
  _connections.push_back(events.revenuePaid.Add([this](const std::string&, const MediationAdInfo* info) {
    if (_eventsService) _eventsService->OnVideoAdRevenuePaid(AdInfo::From(info), _context);
  }));
  Load();
}

// The ad counts as unavailable until the loaded event confirms the new one. A pending retry is
// cancelled because this load takes its place; the failure count is kept, so a further failure
// still waits longer.
void AppLovinRewardedAdProviderController::Load() {
  LogVideo("AppLovinMax loading rewarded video");
  _available = false;
  CancelRetry();
  _services.sdk->LoadRewardedAd(_adUnitId);
}

void AppLovinRewardedAdProviderController::ShowAd(const std::string& context, AdAnswer onAdShown) {
  // Without this reset, a reward from the previous show would make an ad closed early answer true.
  _rewarded = false;
  BeginShow(context, std::move(onAdShown));
  _services.sdk->ShowRewardedAd(_adUnitId);
}

void AppLovinRewardedAdProviderController::OnHidden(const AdInfo& info) {
  AdAnswer requester;
  if (!EndShow(requester)) return;  // repeated, or after the show already ended
  // Copied because the event service and the requester may start another show, and ShowAd resets
  // _rewarded.
  const bool rewarded = _rewarded;
  if (_eventsService) _eventsService->OnVideoHidden(info, _context, rewarded);
  // Loading before answering means the availability flag no longer speaks for the used ad when the
  // requester runs.
  Load();
  Answer(requester, rewarded);
}

// Reached from the SDK's event and from the time limit. After a timeout, a late failure or hidden
// event from the SDK stops at EndShow, so no second load or answer follows.
void AppLovinRewardedAdProviderController::OnDisplayFailed(const AdErrorInfo& error) {
  AdAnswer requester;
  if (!EndShow(requester)) return;
  platform::Log::Info("#Video# AppLovinMax Rewarded video play failed with error code " +
                      std::to_string(error.MediatedNetworkErrorCode));
  if (_eventsService) _eventsService->OnVideoDisplayFailed(error, _context);
  Load();
  Answer(requester, false);
}

// The SDK reported no error in this case, so one is built with code -1 and its own message, then
// treated like a real display failure.
void AppLovinRewardedAdProviderController::OnShowTimedOut() {
  AdErrorInfo error;
  error.Code = -1;
  error.Message = "show time limit";
  OnDisplayFailed(error);
}

// ---- interstitial ----

AppLovinInterstitialAdProviderController::AppLovinInterstitialAdProviderController(
    std::string adUnitId, platform::Component& executor, AdControllerServices services,
    std::shared_ptr<IVideoAdInterstitialEventsService> eventsService)
    : FullScreenAdController(EAdType::Interstitial, std::move(adUnitId), executor, std::move(services)),
      _eventsService(std::move(eventsService)) {}

// Follows the rewarded setup without a reward: closing the ad is enough for a true answer.
void AppLovinInterstitialAdProviderController::Initialize() {
  _available = false;
  _showing = false;
  _onAdLoaded = nullptr;
  _connections.clear();
  auto& events = _services.sdk->Events(MediationFormat::Interstitial);
  _connections.push_back(events.loaded.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Interstitial loaded");
    _retryAttempt = 0;
    _available = true;
    AnswerLoad(true);
    if (_eventsService) _eventsService->OnInterstitialLoaded(AdInfo::From(info));
  }));
  _connections.push_back(events.loadFailed.Add([this](const std::string&, const MediationErrorInfo& error) {
    LogVideo("Failed to load interstitial" + error.message);
    _available = false;
    // The retry is scheduled before the answer on purpose of order: if the requester calls LoadAd
    // at once, that Load cancels the wait just started, and the two do not overlap.
    RetryAfterFailure();
    AnswerLoad(false);
    if (_eventsService) _eventsService->OnInterstitialLoadFailed(AdErrorInfo::From(error));
  }));
  _connections.push_back(events.displayed.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Interstitial displayed");
    // The ad is used up as soon as it is on screen, so the flag drops here and not only at the
    // next Load.
    _available = false;
    if (_eventsService) _eventsService->OnInterstitialDisplayed(AdInfo::From(info));
  }));
  _connections.push_back(events.clicked.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Interstitial clicked");
    if (_eventsService) _eventsService->OnInterstitialClicked(AdInfo::From(info));
  }));
  _connections.push_back(events.hidden.Add([this](const std::string&, const MediationAdInfo* info) {
    AdAnswer requester;
    // Filters out a repeated hidden event and one that comes after the time limit already ended
    // the show.
    if (!EndShow(requester)) return;
    LogVideo("Interstitial hidden");
    Load();
    if (_eventsService) _eventsService->OnInterstitialHidden(AdInfo::From(info));
    Answer(requester, true);
  }));
  _connections.push_back(events.displayFailed.Add(
      [this](const std::string&, const MediationErrorInfo& error, const MediationAdInfo*) {
        OnDisplayFailed(AdErrorInfo::From(error));
      }));
  _connections.push_back(events.revenuePaid.Add([this](const std::string&, const MediationAdInfo* info) {
    if (_eventsService) _eventsService->OnInterstitialRevenuePaid(AdInfo::From(info));
  }));
  Load();
}

void AppLovinInterstitialAdProviderController::Load() {
  // The logged number is the count of failures so far: 0 for a first load or one after a success,
  // 2 after two failures in a row.
  LogVideo("Loading Interstitial. Attempt: " + std::to_string(_retryAttempt));
  _available = false;
  CancelRetry();
  _services.sdk->LoadInterstitial(_adUnitId);
}

void AppLovinInterstitialAdProviderController::ShowAd(const std::string& context, AdAnswer onAdShown) {
  BeginShow(context, std::move(onAdShown));
  _services.sdk->ShowInterstitial(_adUnitId);
}

// Keeps the order of the rewarded version's gate, reload and answer, so the requester runs last,
// when the controller is ready for another show.
void AppLovinInterstitialAdProviderController::OnDisplayFailed(const AdErrorInfo& error) {
  AdAnswer requester;
  if (!EndShow(requester)) return;
  LogVideo("Interstitial failed to display");
  Load();
  if (_eventsService) _eventsService->OnInterstitialDisplayFailed(error);
  Answer(requester, false);
}

// Builds the same kind of error as the rewarded controller, so listeners see a timeout as a
// display failure.
void AppLovinInterstitialAdProviderController::OnShowTimedOut() {
  AdErrorInfo error;
  error.Code = -1;
  error.Message = "show time limit";
  OnDisplayFailed(error);
}

// ---- banner ----

AppLovinBannerAdProviderController::AppLovinBannerAdProviderController(
    std::string adUnitId, EBannerPosition defaultBannerPosition, AdControllerServices services,
    std::shared_ptr<IVideoAdBannerEventsService> eventsService)
    : _eventsService(std::move(eventsService)),
      _services(std::move(services)),
      _adUnitId(std::move(adUnitId)),
      _defaultBannerPosition(defaultBannerPosition) {}

// A banner does not cover the game, so this controller has no time limit and leaves the restart
// checks alone. It schedules no retry after a failed load either.
void AppLovinBannerAdProviderController::Initialize() {
  _available = false;
  _showing = false;
  _connections.clear();
  auto& events = _services.sdk->Events(MediationFormat::Banner);
  _connections.push_back(events.loaded.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Banner loaded");
    _available = true;
    TakeAndAnswer(_onAdLoaded, true);
    if (_eventsService) _eventsService->OnBannerLoaded(AdInfo::From(info));
  }));
  _connections.push_back(events.loadFailed.Add([this](const std::string&, const MediationErrorInfo& error) {
    LogVideo("Banner load failed " + error.message);
    _available = false;
    TakeAndAnswer(_onAdLoaded, false);
    if (_eventsService) _eventsService->OnBannerLoadFailed(AdErrorInfo::From(error));
  }));
  _connections.push_back(events.clicked.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Banner clicked");
    if (_eventsService) _eventsService->OnBannerClicked(AdInfo::From(info));
  }));
  _connections.push_back(events.expanded.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Banner expanded");
    _showing = true;
    if (_eventsService) _eventsService->OnBannerExpanded(AdInfo::From(info));
  }));
  _connections.push_back(events.collapsed.Add([this](const std::string&, const MediationAdInfo* info) {
    LogVideo("Banner collapsed");
    _showing = false;
    if (_eventsService) _eventsService->OnBannerCollapsed(AdInfo::From(info));
  }));
  _connections.push_back(events.revenuePaid.Add([this](const std::string&, const MediationAdInfo* info) {
    if (_eventsService) _eventsService->OnBannerRevenuePaid(AdInfo::From(info));
  }));
  // Creating the banner is also the load request here; the loaded or load failed event reports how
  // it went.
  Create(_defaultBannerPosition);
}

// Only a load can be waiting for an answer, since ShowBanner answers its requester on the spot.
void AppLovinBannerAdProviderController::Dispose() {
  _connections.clear();
  TakeAndAnswer(_onAdLoaded, false);
}

void AppLovinBannerAdProviderController::Create(EBannerPosition position) {
  _services.sdk->CreateBanner(_adUnitId, Map(position));
  _services.sdk->SetBannerExtraParameter(_adUnitId, "adaptive_banner", "true");
}

// Creates the banner again at the default position; a position chosen in ShowBanner is not
// remembered for this.
void AppLovinBannerAdProviderController::LoadAd(AdAnswer onAdLoaded) {
  _onAdLoaded = std::move(onAdLoaded);
  Create(_defaultBannerPosition);
}

void AppLovinBannerAdProviderController::ShowAd(const std::string& context, AdAnswer onAdShown) {
  ShowBanner(context, _defaultBannerPosition, std::move(onAdShown));
}

void AppLovinBannerAdProviderController::ShowBanner(const std::string& context, EBannerPosition position,
                                                    AdAnswer onBannerShown) {
  _context = context;
  _showing = true;
  // No event handled here marks the end of a banner show, so the requester is answered at once.
  // The true means that the request was taken, not that the banner is already visible.
  TakeAndAnswer(onBannerShown, true);
  // The banner was created at the default position, so the requested one is applied at each show.
  _services.sdk->UpdateBannerPosition(_adUnitId, Map(position));
  _services.sdk->SetBannerBackgroundColor(_adUnitId, 0x000000ffu);
  _services.sdk->ShowBanner(_adUnitId);
}

void AppLovinBannerAdProviderController::HideBanner() {
  _showing = false;
  _services.sdk->HideBanner(_adUnitId);
}

// ---- factory ----

std::shared_ptr<AppLovinMaxAdProviderControllerFactory> AppLovinMaxAdProviderControllerFactory::Create(
    platform::di::Container& container) {
  auto factory = std::make_shared<AppLovinMaxAdProviderControllerFactory>();
  factory->_settings = container.TryResolve<AppLovinMaxSettings>();
  if (!factory->_settings) {
    platform::Log::Error("#Video# No AppLovinMaxSettings bound: the ads use empty units");
    // Keeps _settings non-null, because it is read without a check below and in
    // CreateProviderController.
    factory->_settings = std::make_shared<AppLovinMaxSettings>();
  }
  // The SDK is requested with Resolve because the controllers use it without a null check; the
  // other dependencies may be absent.
  factory->_services.sdk = container.Resolve<platform::sdk::MediationSdk>();
  // Only a reference to the manager is kept, so the factory does not own it.
  if (auto restart = container.TryResolve<RestartManager>()) factory->_services.restartManager = restart.get();
  // Copied once here, so a later change to the settings does not alter the limit, whereas the ad
  // unit ids are read each time a controller is made.
  factory->_services.showTimeLimitSeconds = factory->_settings->showTimeLimitSeconds;
  // A missing event service stays null, and the controllers check for that before calling it.
  factory->_rewarded = container.TryResolve<IVideoAdRewardedEventsService>();
  factory->_interstitial = container.TryResolve<IVideoAdInterstitialEventsService>();
  factory->_banner = container.TryResolve<IVideoAdBannerEventsService>();
  return factory;
}

std::unique_ptr<IAdProviderController> AppLovinMaxAdProviderControllerFactory::CreateProviderController(
    EAdType adType, platform::Component& executor) {
  switch (adType) {
    case EAdType::Rewarded:
      return std::make_unique<AppLovinRewardedAdProviderController>(_settings->androidRewardAdUnitId, executor,
                                                                    _services, _rewarded);
    case EAdType::Interstitial:
      return std::make_unique<AppLovinInterstitialAdProviderController>(_settings->androidInterstitialAdUnitId,
                                                                        executor, _services, _interstitial);
    // The banner runs no timed waits, so it does not receive the executor.
    case EAdType::Banner:
      return std::make_unique<AppLovinBannerAdProviderController>(
          _settings->androidBannerAdUnitId, _settings->defaultBannerPosition, _services, _banner);
  }
  // Reached only by a value outside the enum, so callers must be ready for null.
  return nullptr;
}

}  // namespace framework
