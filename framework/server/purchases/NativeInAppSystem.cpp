/*
 * Drives a device-store purchase from the request to the callback. Purchase resets the try count
 * and calls ForcePurchase, which has the subclass start the purchase through DoPurchase and then
 * launches a routine that looks at the shared last result once per frame. The subclass writes the
 * outcome there; the routine either tries again after an error or sends the closing event and
 * calls back. Inject must come before Initialize, which reads settings and analytics from the
 * stored container.
 */
#include "framework/server/purchases/NativeInAppSystem.h"

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/net/NetworkClock.h"

namespace framework {

void NativeInAppSystem::Inject(platform::di::Container& container) {
  // Only a pointer is kept, so the container must still exist when Initialize first runs.
  _container = &container;
  if (RestartManager* restart = container.TryResolve<RestartManager>().get()) _restartManager = restart;
}

void NativeInAppSystem::Initialize(std::function<void()> started) {
  platform::Log::Info("#InApp# Initialize");
  // Done on the first call only, so a repeated Initialize keeps the products already loaded, while
  // the last result is reset each time.
  if (!_tablesCreated) {
    _tablesCreated = true;
    if (_container) {
      _settings = _container->TryResolve<InAppSettings>();
      analyticsProvider = _container->TryResolve<IAnalyticsProvider>();
    }
    if (!_settings) _settings = std::make_shared<InAppSettings>();
    _nativeInApps.clear();
    _nativeSubcriptions.clear();
  }
  _lastPurchaseResult = PURCHASE_RESULT::ERROR;
  if (started) started();
}

void NativeInAppSystem::RequestInAppsData() {
  platform::Log::Info("#InApp# RequestInAppsData");
  _areNativeInAppsLoaded = false;
}

platform::Routine NativeInAppSystem::RetryRequestInAppsData(float time) {
  co_await platform::WaitSeconds(time);
  RequestInAppsData();
}

void NativeInAppSystem::StopWaitForPurchase() {
  if (_waitForPurchaseRoutine.IsRunning()) StopRoutine(_waitForPurchaseRoutine);
}

void NativeInAppSystem::Purchase(const std::string& sku, OnPurchase newPurchaseCallback) {
  if (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) return;
  // A purchase may come before Initialize, and the try limit is read from the settings later in
  // the routine.
  if (!_settings) _settings = std::make_shared<InAppSettings>();
  SendDesignEvent("Start", {{"sku", sku}});
  _purchaseCallback = std::move(newPurchaseCallback);
  _tries = 0;
  _retryDelay = _settings->_initialRetryDelay;
  _lastPurchaseSku = sku;
  ForcePurchase(sku);
}

void NativeInAppSystem::ForcePurchase(const std::string& productId) {
  platform::Log::Info("ForcePurchase productId: " + platform::Printable(productId));
  ++_tries;
  // Stays disabled across retries; WaitAndEnableMinimizedCheck lifts it one frame after the
  // purchase ends.
  if (RestartManager* restart = _restartManager.Get()) restart->isMinimizedCheckDisabled = true;
  SendDesignEvent("Try", {{"sku", productId}, {"tries", std::to_string(_tries)}});
  // Must come before the routine starts, as the routine stops waiting as soon as the result is not
  // IN_PROCESS. A product refused at once has already left ERROR, which is then handled like any
  // failed try.
  DoPurchase(productId);
  StopWaitForPurchase();
  _waitForPurchaseRoutine = StartRoutine(WaitForPurchase());
}

platform::Routine NativeInAppSystem::WaitForPurchase() {
  // The limit applies to each try: one started at 1000 gives up on the first frame where the clock
  // reads 1600 or more.
  const double giveUpAt = platform::net::NetworkClock::Now() + PURCHASE_WAIT_LIMIT_SECONDS;
  bool gaveUp = false;
  while (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) {
    // A store that never answers would hold every later purchase off. Should it still sell,
    // the purchase stays with it and is handed back as a restored one.
    if (platform::net::NetworkClock::Now() >= giveUpAt) {
      platform::Log::Warning("The store did not answer the purchase of " + platform::Printable(_lastPurchaseSku) +
                             "; it ends as an error");
      _lastPurchaseResult = PURCHASE_RESULT::ERROR;
      gaveUp = true;
      break;
    }
    co_await platform::WaitNextFrame{};
  }
  // A timeout is not retried, because the store may still complete that purchase and a second
  // request could buy twice. With a limit of 3, errors on tries 1 and 2 start another and the
  // third is reported.
  if (!gaveUp && _lastPurchaseResult == PURCHASE_RESULT::ERROR && _tries < _settings->_maxPurchaseTries) {
    // The next try replaces this routine; its handle must not stop it while it runs.
    _waitForPurchaseRoutine = {};
    ForcePurchase(_lastPurchaseSku);
    platform::Log::Info("Purchase finished");
    co_return;
  }
  // Reached once per purchase, after the last try; earlier failed tries show only as further "Try"
  // events.
  switch (_lastPurchaseResult) {
    case PURCHASE_RESULT::SUCCESS: SendDesignEvent("Success", {{"sku", _lastPurchaseSku}}); break;
    case PURCHASE_RESULT::ERROR: SendDesignEvent("Failed", {{"sku", _lastPurchaseSku}}); break;
    case PURCHASE_RESULT::CANCEL: SendDesignEvent("Canceled", {{"sku", _lastPurchaseSku}}); break;
    default: break;
  }
  StartRoutine(WaitAndEnableMinimizedCheck());
  if (_purchaseCallback) _purchaseCallback(_lastPurchaseResult);
  platform::Log::Info("Purchase finished");
}

platform::Routine NativeInAppSystem::WaitAndEnableMinimizedCheck() {
  co_await platform::WaitNextFrame{};
  if (RestartManager* restart = _restartManager.Get()) restart->isMinimizedCheckDisabled = false;
}

void NativeInAppSystem::SendDesignEvent(const std::string& moment, std::map<std::string, std::string> parameters) {
  if (!analyticsProvider) return;
  // Copied out first because parameters is moved in the call below, where the order of evaluating
  // arguments is not fixed.
  const std::string sku = parameters["sku"];
  analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      sku, std::move(parameters), std::vector<std::string>{"InApps", "Client", moment}));
}

void NativeInAppSystem::SendError(const std::string& name, int32_t severity, const std::string& message) {
  if (!analyticsProvider) return;
  analyticsProvider->SendEvent(
      std::make_shared<ErrorEvent>(name, static_cast<ErrorEvent::ESeverity>(severity), message));
}

// A purchase still waiting at this point ends without its callback.
void NativeInAppSystem::OnDestroyed() { StopWaitForPurchase(); }

}  // namespace framework
