/*
 * Connects the purchase flow to the platform store. Initialize registers this object as the
 * store's listener, and OnInitialized then fills the product and subscription tables; until that
 * has happened DoPurchase refuses every product. ProcessPurchase and OnPurchaseFailed write the
 * shared last result, which the base class routine is watching, instead of calling the buyer's
 * callback directly. A processed product stays in the unconfirmed table until ConfirmPurchase
 * passes it back to the store.
 */
#include "framework/server/purchases/NativeInAppSystemStore.h"

#include "framework/kernel/data/AnalyticsEvents.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace framework {

using platform::sdk::ProductType;
using platform::sdk::PurchaseFailureReason;
using platform::sdk::PurchaseProcessingResult;
using platform::sdk::StoreProduct;

void NativeInAppSystemStore::Inject(platform::di::Container& container) {
  NativeInAppSystem::Inject(container);
  _controller = container.TryResolve<platform::sdk::DeviceStore>();
}

void NativeInAppSystemStore::Initialize(std::function<void()> started) {
  // The base would call the callback immediately, so it gets none; started has to wait for the
  // services' answer.
  NativeInAppSystem::Initialize(nullptr);
  if (!_controller) {
    platform::Log::Error("#IAP# Error initializing no device store is bound");
    if (started) started();
    return;
  }
  // The services answer first; purchasing starts either way, as a device's store does.
  auto startedOnce = std::make_shared<std::function<void()>>(std::move(started));
  // std::function needs a copyable lambda, and through the shared pointer every copy sees the same
  // callback, so it runs at most once.
  _controller->InitializeServices([this, startedOnce](const std::string& error) {
    if (!error.empty()) platform::Log::Error("#IAP# Error initializing " + platform::Printable(error));
    _controller->Initialize(*this);
    if (*startedOnce) {
      // Taken out and cleared before it runs, so a second answer, even one arriving during done(),
      // finds nothing to call.
      auto done = std::move(*startedOnce);
      *startedOnce = nullptr;
      done();
    }
  });
}

void NativeInAppSystemStore::OnInitialized(platform::sdk::DeviceStore& store) {
  _initialized = true;
  // Must be read before SetNativeInApps, which looks up introductory prices while it builds the
  // subscriptions.
  _introductory_info_dict = store.IntroductoryPrices();
  SetNativeInApps();
  if (INativeInAppEventsListener* listener = FindNativeInAppListenerInScene()) {
    // A std::exception from the listener is dropped so that it cannot unwind into the store that
    // is making this callback.
    try {
      listener->OnNativeInAppInitialized();
    } catch (const std::exception&) {
    }
  }
}

void NativeInAppSystemStore::SetNativeInApps() {
  std::string list;
  for (const StoreProduct& p : _controller->Products()) list += (list.empty() ? "" : ", ") + p.ToText();
  platform::Log::Info("Setting native in apps with products = [" + list + "]");
  for (const StoreProduct& p : _controller->Products()) {
    // A product already in the table keeps its first entry, so a later pass refreshes neither its
    // price nor its subscription.
    if (_nativeInApps.count(p.id())) continue;
    const auto& d = p.definition;
    // The currency symbol stays empty; priceText is the text used for display.
    NativeInApp entry(d.id, d.title, d.description, d.priceText, "", d.currencyCode, static_cast<float>(d.price));
    platform::Log::Info("Product with sku " + entry.sku + " id " + d.storeSpecificId + " title " + entry.title +
                        " desc " + entry.description + " price " + entry.price());
    _nativeInApps.emplace(d.id, std::move(entry));
    if (d.type == ProductType::Subscription) SetSubscription(p);
  }
  // Set even when the store lists no products, so "loaded" does not promise a filled table.
  _areNativeInAppsLoaded = true;
}

void NativeInAppSystemStore::SetSubscription(const StoreProduct& product) {
  // No entry is made without a receipt, so a sku missing from the subscription table means no
  // known subscription, not an expired one. An earlier entry is left in place.
  if (!product.hasReceipt) {
    platform::Log::Info("the product should have a valid receipt");
    return;
  }
  if (product.definition.type != ProductType::Subscription) {
    platform::Log::Info("the product is not a subscription product");
    return;
  }
  // Stays empty when the store gave no prices or none for this product. The lookup uses the
  // store-specific id, while the tables here are keyed by the product id.
  std::string introductory;
  if (_introductory_info_dict) {
    auto it = _introductory_info_dict->find(product.definition.storeSpecificId);
    if (it != _introductory_info_dict->end()) introductory = it->second;
  }
  // The state is worked out for the present UTC time and then kept; a later call for the same
  // product replaces it.
  _nativeSubcriptions[product.id()] = std::make_shared<NativeSubscriptionStore>(
      _controller->SubscriptionOf(product, introductory, platform::WallClock::UtcNowUnixSeconds()));
}

void NativeInAppSystemStore::OnInitializeFailed(platform::sdk::InitFailureReason reason) {
  SendError("INAPP_SYSTEM_INIT_FAILED", static_cast<int32_t>(ErrorEvent::ESeverity::Critical),
            std::string("The native in-app store system failed to initialize.\nReason: ") +
                platform::sdk::ToText(reason));
  if (INativeInAppEventsListener* listener = FindNativeInAppListenerInScene()) {
    try {
      listener->OnNativeInAppInitializeFailed();
    } catch (const std::exception&) {
    }
  }
}

// Does nothing; the error report and the listener's notice belong to the overload without a
// message.
void NativeInAppSystemStore::OnInitializeFailed(platform::sdk::InitFailureReason, const std::string&) {}

// Searches the active scene anew on each call and returns the first match in root order, so a
// second listener is not told. The scene's objects own the result: use it at once and do not store
// it. Without an engine or scene it is null.
INativeInAppEventsListener* NativeInAppSystemStore::FindNativeInAppListenerInScene() const {
  platform::Engine* engine = platform::Engine::Current();
  platform::Scene* scene = engine ? engine->ActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const auto& root : scene->RootObjects())
    if (auto* listener = root->GetComponentInChildren<INativeInAppEventsListener>()) return listener;
  return nullptr;
}

void NativeInAppSystemStore::DoPurchase(const std::string& productId) {
  if (_initialized && _controller && _controller->WithId(productId)) {
    // Set before the store is asked: a store that answers inside InitiatePurchase would otherwise
    // have its outcome overwritten, and the purchase would wait until the time limit.
    SetLastPurchaseResult(PURCHASE_RESULT::IN_PROCESS);
    _controller->InitiatePurchase(productId);
    return;
  }
  platform::Log::Error("Failed to purchase product with ID " + platform::Printable(productId) +
                       ". No product with that ID.");
  // The routine started right after this call sees the ERROR and either retries or reports it.
  SetLastPurchaseResult(PURCHASE_RESULT::ERROR);
}

PurchaseProcessingResult NativeInAppSystemStore::ProcessPurchase(const StoreProduct& product) {
  if (product.definition.type == ProductType::Subscription) SetSubscription(product);
  // Stored before the outcome is announced, so the receipt can be read and the purchase confirmed
  // as soon as the buyer or the restored handler hears of it.
  _unconfirmed[product.id()] = product;
  // Confirmed once the caller has the server's answer; until then it stays with the store.
  if (PurchaseRunning() && product.id() == LastPurchaseSku()) {
    SetLastPurchaseResult(PURCHASE_RESULT::SUCCESS);
  } else if (_restored) {
    // Reached by product B while A is being bought, and by A itself once its wait has timed out.
    // With no handler set, the product just stays in _unconfirmed.
    _restored(product.id());
  }
  return PurchaseProcessingResult::Pending;
}

void NativeInAppSystemStore::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
  // A declined payment counts as a cancel, so the waiting routine does not try it again as it
  // would an error.
  if (reason == PurchaseFailureReason::UserCancelled || reason == PurchaseFailureReason::PaymentDeclined)
    OnPurchaseCanceled(product);
  else
    OnPurchaseFailedInternal(product, reason);
}

void NativeInAppSystemStore::OnPurchaseCanceled(const StoreProduct& product) {
  SetLastPurchaseResult(PURCHASE_RESULT::CANCEL);
  SendError("PURCHASE_CANCELED", static_cast<int32_t>(ErrorEvent::ESeverity::Debug),
            product.ToText() + " purchase canceled by the user.");
}

void NativeInAppSystemStore::OnPurchaseFailedInternal(const StoreProduct& product, PurchaseFailureReason reason) {
  // ERROR allows another try, so with a limit of 3 a single purchase can send this report three
  // times.
  SetLastPurchaseResult(PURCHASE_RESULT::ERROR);
  SendError("Purchase failed", static_cast<int32_t>(ErrorEvent::ESeverity::Error),
            product.ToText() + " purchase failed with error " + platform::sdk::ToText(reason));
}

bool NativeInAppSystemStore::HasPurchased(const std::string& sku) const {
  if (!_initialized || !_controller) {
    platform::Log::Error("Controller or products not initialized");
    return false;
  }
  // This asks the store for a receipt and does not depend on _unconfirmed; an unknown sku gives
  // false.
  const StoreProduct* product = _controller->WithId(sku);
  return product && product->hasReceipt;
}

std::string NativeInAppSystemStore::ReceiptOf(const std::string& sku) const {
  auto it = _unconfirmed.find(sku);
  // A receipt can be read only between ProcessPurchase and ConfirmPurchase; outside that span the
  // answer is empty.
  return it == _unconfirmed.end() ? std::string() : it->second.receipt;
}

bool NativeInAppSystemStore::ConfirmPurchase(const std::string& sku) {
  auto it = _unconfirmed.find(sku);
  if (it == _unconfirmed.end() || !_controller) return false;
  // The entry is erased only after the store has been given it, since erasing destroys the product
  // passed here. Confirming the same sku again returns false.
  _controller->ConfirmPendingPurchase(it->second);
  _unconfirmed.erase(it);
  return true;
}

std::vector<std::string> NativeInAppSystemStore::UnconfirmedPurchases() const {
  std::vector<std::string> out;
  // A copy in ascending sku order, so the caller can confirm purchases while looping over it.
  for (const auto& [sku, product] : _unconfirmed) out.push_back(sku);
  return out;
}

void NativeInAppSystemStore::OnDestroyed() {
  // The store is shared and may outlive this object, so it must stop calling this listener first.
  if (_controller) _controller->Detach(*this);
  NativeInAppSystem::OnDestroyed();
}

}  // namespace framework
