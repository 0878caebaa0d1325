#pragma once
// Stand-in of the device's app store: its services, its purchasing initialization, its
// product list with localized data, receipts and subscription answers, and its purchases.
// No real store exists on this machine; this one behaves as a device's store does where
// the purchase code depends on it:
//
// - answers reach the listener on the main thread, between frames, through
//   MainThreadDispatcher (initialization can be answered from a thread of its own);
// - a purchase the listener answers Pending stays unconfirmed until ConfirmPendingPurchase;
//   unconfirmed purchases are kept in the data folder and handed to ProcessPurchase again
//   after the next initialization;
// - each purchase carries a receipt signed with the configured key (ReceiptSignature), so a
//   server can tell a store's receipt from a forged one.
//
// Tests script every answer: `services` and `initialization` (Fail's reason is an
// InitFailureReason name), and per product (Script(id)): Answer buys, Refuse cancels
// ("PaymentDeclined" for a declined payment, any other reason a cancel by the user), Fail
// fails with its reason (a PurchaseFailureReason name; Unknown for others), Late(n) buys n
// frames later, Never leaves it waiting until Approve or Decline answers it.
// Main thread only, except what the thread of a threaded initialization posts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/serial/Fwd.h"

namespace platform::sdk {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
// What the listener answers for a processed purchase.
enum class PurchaseProcessingResult { Complete, Pending };
// A store's yes, no or "not supported on this store".
enum class StoreAnswer { True, False, Unsupported };

const char* ToText(InitFailureReason reason);
const char* ToText(PurchaseFailureReason reason);
const char* ToText(ProductType type);
std::optional<ProductType> ParseProductType(std::string_view text);

// One product as the catalogue authors it.
struct ProductDefinition {
  std::string id;               // the product id (the in-app record's sku)
  std::string storeSpecificId;  // the id on the store; the product id when empty
  ProductType type = ProductType::Consumable;
  std::string title;
  std::string description;
  std::string priceText;  // the localized price as the store shows it
  std::string currencyCode;
  double price = 0;  // the store's decimal price
  // Subscriptions only: the introductory price text and the period in days.
  std::string introductoryPrice;
  int32_t periodDays = 30;
};

// A subscription's state as the store computes it from the receipt.
struct SubscriptionInfo {
  int64_t purchaseDate = 0;  // Unix seconds
  int64_t expireDate = 0;
  StoreAnswer subscribed = StoreAnswer::False;
  StoreAnswer expired = StoreAnswer::False;
  StoreAnswer cancelled = StoreAnswer::False;
  StoreAnswer freeTrial = StoreAnswer::Unsupported;
  StoreAnswer autoRenewing = StoreAnswer::True;
  StoreAnswer introductoryPricePeriod = StoreAnswer::Unsupported;
  int64_t remainingSeconds = 0;
  int64_t introductoryPeriodSeconds = 0;
  int64_t introductoryPeriodCycles = 0;
  std::string introductoryPrice;
};

struct StoreProduct {
  ProductDefinition definition;
  bool hasReceipt = false;
  std::string receipt;        // the receipt text; empty without one
  std::string transactionId;  // of the receipt
  int64_t purchaseDate = 0;   // Unix seconds, of the receipt

  const std::string& id() const { return definition.id; }
  // "<id> (<type>)": how logs and analytics name it.
  std::string ToText() const;
};

class DeviceStore;

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(DeviceStore& store) = 0;
  virtual void OnInitializeFailed(InitFailureReason reason) = 0;
  virtual void OnInitializeFailed(InitFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class DeviceStore {
 public:
  static constexpr const char* PENDING_FILE = "store/pending.json";
  static constexpr const char* RECEIPT_STORE = "SnakeDeviceStore";

  // `dataFolder` keeps the unconfirmed purchases; `receiptKey` signs receipts.
  DeviceStore(std::vector<ProductDefinition> catalogue, std::filesystem::path dataFolder, std::string receiptKey);
  ~DeviceStore();
  DeviceStore(const DeviceStore&) = delete;
  DeviceStore& operator=(const DeviceStore&) = delete;

  // Reads {"products": [{"id", "storeSpecificId", "type", "title", "description",
  // "priceText", "currencyCode", "price", "introductoryPrice", "periodDays"}]}; entries
  // without an id or with an unknown type are skipped with a logged error.
  static std::vector<ProductDefinition> ReadCatalogue(std::string_view json);

  // The store platform's services; `done` gets an empty text or the failure's message.
  void InitializeServices(std::function<void(const std::string& error)> done);
  // Purchasing with this listener, answered as `initialization` says. The listener must
  // outlive the store or Detach itself.
  void Initialize(IStoreListener& listener);
  void Detach(const IStoreListener& listener);
  bool Initialized() const { return _initialized; }

  // The controller's side, once initialized.
  const std::vector<StoreProduct>& Products() const { return _products; }
  const StoreProduct* WithId(std::string_view id) const;
  // Starts a purchase of a listed product, answered as Script(id) says; a product not
  // listed fails with ProductUnavailable.
  void InitiatePurchase(const std::string& productId);
  // Tells the store a purchase it processed is complete: it leaves the pending list.
  void ConfirmPendingPurchase(const StoreProduct& product);
  // The subscription state of a purchased subscription; none for other products.
  std::optional<SubscriptionInfo> SubscriptionOf(const StoreProduct& product, const std::string& introductoryPrice,
                                                 int64_t nowUnixSeconds) const;
  // Store-specific id to introductory price text: the extension only some stores have.
  std::optional<std::map<std::string, std::string>> IntroductoryPrices() const;
  bool offersIntroductoryPrices = false;
  // The receipts' purchase time in Unix seconds; the system clock when unset.
  std::function<int64_t()> now;

  // The host's choice for stores made from now on: a new store's `services` and
  // `initialization`, and each product's script, start from these defaults.
  struct HostChoice {
    ScriptedBehaviour services, initialization, purchase;
  };
  static HostChoice& Chosen();

  // Scripting, for tests.
  ScriptedBehaviour services;
  ScriptedBehaviour initialization;
  // A successful initialization is answered from a thread of the store's own.
  bool initializeFromThread = false;
  ScriptedBehaviour& Script(const std::string& productId);
  // Answers a purchase left waiting (Never); false when none of that product waits.
  bool Approve(const std::string& productId);
  bool Decline(const std::string& productId, PurchaseFailureReason reason);
  // Purchases processed and not yet confirmed, oldest first.
  std::vector<StoreProduct> PendingPurchases() const;
  int PurchaseRequests() const { return _purchaseRequests; }
  // Runs the listener callbacks of the thread's answer once it is done; for tests.
  void JoinThread();

  // The receipt signature: HMAC-SHA256 of "<transaction id>|<product id>" under the key.
  static std::string ReceiptSignature(const std::string& key, const std::string& transactionId,
                                      const std::string& productId);

 private:
  void AnswerInitialized();
  void Deliver(const std::string& productId);
  void Fail(const std::string& productId, PurchaseFailureReason reason);
  void Process(StoreProduct& product);
  StoreProduct* Find(std::string_view id);
  void SavePending() const;
  void LoadPending();

  std::vector<ProductDefinition> _catalogue;
  std::filesystem::path _dataFolder;
  std::string _receiptKey;
  IStoreListener* _listener = nullptr;
  bool _initialized = false;
  std::vector<StoreProduct> _products;
  std::vector<StoreProduct> _pending;
  std::vector<serial::Json> _unlisted;  // saved purchases of products not in the catalogue
  std::vector<std::string> _waiting;  // product ids of purchases scripted Never
  std::map<std::string, std::unique_ptr<ScriptedBehaviour>> _scripts;
  int _purchaseRequests = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::thread _thread;
};

}  // namespace platform::sdk
