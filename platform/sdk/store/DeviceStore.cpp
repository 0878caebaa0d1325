/*
 * Plays a device's store: scripts decide how initialization and purchases end, a listener hears
 * the results, and purchases not yet confirmed are kept in a file. A purchase goes from
 * InitiatePurchase to Deliver, which saves it before Process hands it to the listener;
 * ConfirmPendingPurchase then takes it off the list. What was never confirmed is read back by
 * LoadPending and handed over again by AnswerInitialized. Purchases fail until initialization has
 * been answered. Posted work checks _alive first, so it does nothing once the store is gone.
 */
#include "platform/sdk/store/DeviceStore.h"

#include <algorithm>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/serial/Json.h"
#include "platform/serial/MemberReader.h"
#include "platform/system/MainThreadDispatcher.h"
#include "platform/system/PersistentFiles.h"

namespace platform::sdk {
namespace {

using serial::Json;

// In this table and the two below, an entry's index is cast to and from its enumerator. A new
// value needs the same place in both, and the loop bounds 3 and 8 must follow.
constexpr const char* INIT_REASONS[] = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
constexpr const char* PURCHASE_REASONS[] = {"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",
                                            "SignatureInvalid",      "UserCancelled",           "PaymentDeclined",
                                            "DuplicateTransaction",  "Unknown"};
constexpr const char* TYPES[] = {"Consumable", "NonConsumable", "Subscription"};

InitFailureReason ParseInitReason(const std::string& text) {
  for (int i = 0; i < 3; ++i)
    if (text == INIT_REASONS[i]) return static_cast<InitFailureReason>(i);
  // Text that matches no entry, an empty one included, ends here.
  return InitFailureReason::PurchasingUnavailable;
}

PurchaseFailureReason ParsePurchaseReason(const std::string& text) {
  for (int i = 0; i < 8; ++i)
    if (text == PURCHASE_REASONS[i]) return static_cast<PurchaseFailureReason>(i);
  return PurchaseFailureReason::Unknown;
}

// One hop per drain, so an answer `drains` frames away arrives between those frames.
void AfterDrains(int drains, std::function<void()> work) {
  // With 3, this posts a hop holding 2, which posts one holding 1, which posts the work itself.
  // Zero and negative counts act like 1.
  if (drains <= 1) {
    MainThreadDispatcher::Instance().Post(std::move(work));
    return;
  }
  MainThreadDispatcher::Instance().Post(
      [drains, work = std::move(work)]() mutable { AfterDrains(drains - 1, std::move(work)); });
}

Json ToJson(const StoreProduct& p) {
  // Of the definition only the id is saved; LoadPending takes the rest from the current catalogue.
  return Json{{"id", p.id()}, {"transactionId", p.transactionId}, {"receipt", p.receipt}, {"purchaseDate", p.purchaseDate}};
}

}  // namespace

const char* ToText(InitFailureReason reason) { return INIT_REASONS[static_cast<int>(reason)]; }
const char* ToText(PurchaseFailureReason reason) { return PURCHASE_REASONS[static_cast<int>(reason)]; }
const char* ToText(ProductType type) { return TYPES[static_cast<int>(type)]; }

// The match is exact, so "consumable" in lower case gives no type.
std::optional<ProductType> ParseProductType(std::string_view text) {
  for (int i = 0; i < 3; ++i)
    if (text == TYPES[i]) return static_cast<ProductType>(i);
  return std::nullopt;
}

std::string StoreProduct::ToText() const { return definition.id + " (" + sdk::ToText(definition.type) + ")"; }

// The host's choices for services and initialization are read here, while the one for purchases is
// read when Script first meets a product.
DeviceStore::DeviceStore(std::vector<ProductDefinition> catalogue, std::filesystem::path dataFolder,
                         std::string receiptKey)
    : services(Chosen().services.Default()),
      initialization(Chosen().initialization.Default()),
      _catalogue(std::move(catalogue)),
      _dataFolder(std::move(dataFolder)),
      _receiptKey(std::move(receiptKey)) {}

DeviceStore::HostChoice& DeviceStore::Chosen() {
  static HostChoice choice;
  return choice;
}

// The flag is lowered first, so work still queued finds it false. The thread must then be joined,
// because destroying a joinable std::thread ends the program.
DeviceStore::~DeviceStore() {
  *_alive = false;
  if (_thread.joinable()) _thread.join();
}

// A bad entry costs only itself, and a catalogue without a list gives an empty result; both are
// logged.
std::vector<ProductDefinition> DeviceStore::ReadCatalogue(std::string_view json) {
  std::vector<ProductDefinition> out;
  Json root;
  const Json* products = nullptr;
  if (serial::ParseText(json, root).ok()) products = serial::FindMember(root, "products");
  if (!products || !products->is_array()) {
    Log::Error("DeviceStore: the catalogue has no \"products\" list");
    return out;
  }
  // Prices past these are authoring slips, not offers.
  constexpr double MAX_PRICE = 1e6;
  constexpr int32_t MAX_PERIOD_DAYS = 3660;
  for (const Json& item : *products) {
    serial::MemberReader entry(item);
    ProductDefinition d;
    // Read before the other members, because the message about a skipped product names it by its
    // id.
    if (!entry.Read("id", d.id) || d.id.empty()) {
      Log::Error("DeviceStore: a catalogue entry without an id is skipped");
      continue;
    }
    // A missing type counts as Consumable. An unknown one is noted as a problem, and the entry is
    // dropped at the Ok check below.
    const auto type = ParseProductType(entry.Get("type", "Consumable"));
    if (!type) entry.Fail("type", "unknown product type");
    else d.type = *type;
    for (auto [key, text] : {std::pair{"storeSpecificId", &d.storeSpecificId}, {"title", &d.title},
                             {"description", &d.description}, {"priceText", &d.priceText},
                             {"currencyCode", &d.currencyCode}, {"introductoryPrice", &d.introductoryPrice}})
      entry.Read(key, *text);
    // Without an id of its own for the store, the product uses its plain id, so IntroductoryPrices
    // has a key for it.
    if (d.storeSpecificId.empty()) d.storeSpecificId = d.id;
    entry.ReadInRange("price", d.price, 0.0, MAX_PRICE);
    entry.ReadInRange("periodDays", d.periodDays, 1, MAX_PERIOD_DAYS);
    if (!entry.Ok()) {
      Log::Error("DeviceStore: catalogue product " + Printable(d.id) + " is skipped: " + Printable(entry.Problems(), 400));
      continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}

void DeviceStore::InitializeServices(std::function<void(const std::string& error)> done) {
  // The three branches share one callback, together with any state it carries, instead of holding
  // a copy each. It is called without a test, so it must not be empty.
  auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(done));
  services.Play({.answer = [shared] { (*shared)(""); },
                 .fail = [shared](const std::string& why) { (*shared)(why); },
                 .refuse = [shared](const std::string& why) { (*shared)(why); }});
}

void DeviceStore::Initialize(IStoreListener& listener) {
  // The listener is not owned: it must be detached before it is destroyed.
  _listener = &listener;
  const Behaviour behaviour = initialization.Next();
  // Answers go through the dispatcher and are not given inside this call. Each holds only a weak
  // reference, so a queued answer does not keep the flag alive after the store is gone.
  std::weak_ptr<bool> alive = _alive;
  switch (behaviour.kind) {
    case Behaviour::Kind::Answer:
      if (initializeFromThread) {
        // A thread from an earlier call is joined first, since assigning over a joinable
        // std::thread ends the program.
        if (_thread.joinable()) _thread.join();
        _thread = std::thread([this, alive] {
          // The thread does no more than post; the store's state is touched only when the main
          // thread runs the work.
          MainThreadDispatcher::Instance().Post([this, alive] {
            if (auto a = alive.lock(); a && *a) AnswerInitialized();
          });
        });
      } else {
        MainThreadDispatcher::Instance().Post([this, alive] {
          if (auto a = alive.lock(); a && *a) AnswerInitialized();
        });
      }
      break;
    case Behaviour::Kind::Late:
      AfterDrains(behaviour.frames, [this, alive] {
        if (auto a = alive.lock(); a && *a) AnswerInitialized();
      });
      break;
    case Behaviour::Kind::Fail:
    case Behaviour::Kind::Refuse: {
      const InitFailureReason reason = ParseInitReason(behaviour.reason);
      MainThreadDispatcher::Instance().Post([this, alive, reason] {
        // The listener is looked at when the work runs, so one detached in the meantime hears
        // nothing.
        if (auto a = alive.lock(); a && *a && _listener) _listener->OnInitializeFailed(reason);
      });
      break;
    }
    case Behaviour::Kind::Never: break;
  }
}

void DeviceStore::Detach(const IStoreListener& listener) {
  // The comparison keeps a listener that was already replaced from detaching its successor.
  if (_listener == &listener) _listener = nullptr;
}

void DeviceStore::JoinThread() {
  if (_thread.joinable()) _thread.join();
}

void DeviceStore::AnswerInitialized() {
  // Products and pending purchases are set up once. A second Initialize keeps them, and its
  // listener is still told and handed what is pending.
  if (!_initialized) {
    _initialized = true;
    _products.clear();
    for (const ProductDefinition& d : _catalogue) _products.push_back(StoreProduct{d});
    LoadPending();
  }
  if (!_listener) return;
  _listener->OnInitialized(*this);
  // As a device's store does: what was bought and never confirmed comes back now, each
  // purchase with its own transaction (two of one product are two).
  const std::vector<StoreProduct> pending = _pending;
  // The loop walks a copy, because Process may confirm a purchase and so erase it from _pending.
  for (const StoreProduct& p : pending) {
    // Tested in each round, since the listener may detach itself during a callback.
    if (!_listener) return;
    StoreProduct* product = Find(p.id());
    if (!product) continue;
    // A product carries one transaction at a time, so each pending purchase is put onto it just
    // before Process. Two purchases of one product are thus handled in turn, each with its own
    // receipt.
    product->transactionId = p.transactionId;
    product->receipt = p.receipt;
    product->purchaseDate = p.purchaseDate;
    product->hasReceipt = true;
    Process(*product);
  }
}

const StoreProduct* DeviceStore::WithId(std::string_view id) const {
  for (const StoreProduct& p : _products)
    if (p.id() == id) return &p;
  return nullptr;
}

StoreProduct* DeviceStore::Find(std::string_view id) {
  for (StoreProduct& p : _products)
    if (p.id() == id) return &p;
  return nullptr;
}

ScriptedBehaviour& DeviceStore::Script(const std::string& productId) {
  auto& slot = _scripts[productId];
  // Made on first use and held by pointer, so the reference returned stays good when scripts for
  // other products are added.
  if (!slot) slot = std::make_unique<ScriptedBehaviour>(Chosen().purchase.Default());
  return *slot;
}

void DeviceStore::InitiatePurchase(const std::string& productId) {
  // Counts every request, also those that fail at once.
  ++_purchaseRequests;
  std::weak_ptr<bool> alive = _alive;
  // Answered without asking the script, so such a request does not use up a scripted step.
  if (!_initialized || !Find(productId)) {
    MainThreadDispatcher::Instance().Post([this, alive, productId] {
      if (auto a = alive.lock(); a && *a) Fail(productId, PurchaseFailureReason::ProductUnavailable);
    });
    return;
  }
  ScriptedBehaviour& script = Script(productId);
  const Behaviour next = script.Next();
  if (next.kind == Behaviour::Kind::Never) {
    // The request waits for Approve or Decline. A product requested twice stands here twice, and
    // each call settles one of them.
    _waiting.push_back(productId);
    return;
  }
  auto answer = [this, alive, productId] {
    if (auto a = alive.lock(); a && *a) Deliver(productId);
  };
  switch (next.kind) {
    case Behaviour::Kind::Answer: MainThreadDispatcher::Instance().Post(answer); break;
    case Behaviour::Kind::Late: AfterDrains(next.frames, answer); break;
    case Behaviour::Kind::Refuse: {
      // A refusal with any other reason, or with none, counts as the user cancelling.
      const PurchaseFailureReason reason = next.reason == "PaymentDeclined" ? PurchaseFailureReason::PaymentDeclined
                                                                             : PurchaseFailureReason::UserCancelled;
      MainThreadDispatcher::Instance().Post([this, alive, productId, reason] {
        if (auto a = alive.lock(); a && *a) Fail(productId, reason);
      });
      break;
    }
    case Behaviour::Kind::Fail: {
      // Here the whole table of reasons applies, and a text it does not hold becomes Unknown.
      const PurchaseFailureReason reason = ParsePurchaseReason(next.reason);
      MainThreadDispatcher::Instance().Post([this, alive, productId, reason] {
        if (auto a = alive.lock(); a && *a) Fail(productId, reason);
      });
      break;
    }
    case Behaviour::Kind::Never: break;
  }
}

// Settles the oldest waiting request for the product and delivers inside this call, not through
// the dispatcher. Gives false when none is waiting.
bool DeviceStore::Approve(const std::string& productId) {
  auto it = std::find(_waiting.begin(), _waiting.end(), productId);
  if (it == _waiting.end()) return false;
  // Taken off the list before the delivery, so a listener that calls back into the store no longer
  // finds this request waiting.
  _waiting.erase(it);
  Deliver(productId);
  return true;
}

bool DeviceStore::Decline(const std::string& productId, PurchaseFailureReason reason) {
  auto it = std::find(_waiting.begin(), _waiting.end(), productId);
  if (it == _waiting.end()) return false;
  _waiting.erase(it);
  Fail(productId, reason);
  return true;
}

void DeviceStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
  if (!_listener) return;
  StoreProduct* product = Find(productId);
  // The listener needs a product even for an id the catalogue lacks. It gets one that holds only
  // the id and lives until the callback returns.
  StoreProduct unknown;
  unknown.definition.id = productId;
  _listener->OnPurchaseFailed(product ? *product : unknown, reason);
}

void DeviceStore::Deliver(const std::string& productId) {
  StoreProduct* product = Find(productId);
  if (!product) return;
  // Twelve random bytes make 24 hex digits, drawn anew for each delivery; this is what tells two
  // purchases of one product apart.
  product->transactionId = crypto::ToHex(crypto::RandomBytes(12));
  // The clock can be replaced through now; otherwise it is the system's time.
  product->purchaseDate = now ? now() : static_cast<int64_t>(std::time(nullptr));
  Json receipt{{"Store", RECEIPT_STORE},
               {"TransactionID", product->transactionId},
               {"ProductId", product->id()},
               {"PurchaseDate", product->purchaseDate},
               {"Signature", ReceiptSignature(_receiptKey, product->transactionId, product->id())}};
  product->receipt = receipt.dump();
  product->hasReceipt = true;
  // Listed and saved before the listener hears of it, so if the program ends during
  // ProcessPurchase, the saved purchase is handed over again at the next start.
  _pending.push_back(*product);
  SavePending();
  Process(*product);
}

void DeviceStore::Process(StoreProduct& product) {
  if (!_listener) return;
  // The id is copied before the callback and the product looked up again after it, so nothing
  // rests on the reference still being good.
  const std::string id = product.id();
  // Any result other than Complete leaves the purchase pending until ConfirmPendingPurchase is
  // called for it.
  if (_listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete) {
    if (StoreProduct* p = Find(id)) ConfirmPendingPurchase(*p);
  }
}

void DeviceStore::ConfirmPendingPurchase(const StoreProduct& product) {
  // Both ids must match, so confirming one of two purchases of a product leaves the other pending.
  // Confirming the same one again finds nothing and writes nothing.
  auto it = std::find_if(_pending.begin(), _pending.end(), [&](const StoreProduct& p) {
    return p.id() == product.id() && p.transactionId == product.transactionId;
  });
  if (it == _pending.end()) return;
  _pending.erase(it);
  SavePending();
  // A consumable's receipt goes once it is consumed; others keep theirs.
  if (StoreProduct* p = Find(product.id()); p && p->definition.type == ProductType::Consumable &&
                                            p->transactionId == product.transactionId) {
    // Done only while the product still carries the confirmed transaction; the receipt of a newer
    // purchase stays.
    p->hasReceipt = false;
    p->receipt.clear();
  }
}

// A copy, so a caller can confirm purchases while walking through it.
std::vector<StoreProduct> DeviceStore::PendingPurchases() const { return _pending; }

std::optional<SubscriptionInfo> DeviceStore::SubscriptionOf(const StoreProduct& product,
                                                            const std::string& introductoryPrice,
                                                            int64_t nowUnixSeconds) const {
  if (product.definition.type != ProductType::Subscription || !product.hasReceipt) return std::nullopt;
  SubscriptionInfo info;
  info.purchaseDate = product.purchaseDate;
  // Bought at second 1000 for 30 days, it expires at 1000 + 30 * 86400 = 2593000.
  info.expireDate = product.purchaseDate + int64_t{product.definition.periodDays} * 86400;
  // The end itself is outside: at second 2593000 of that example it has expired, and one second
  // earlier a single second remains.
  const bool active = nowUnixSeconds < info.expireDate;
  info.subscribed = active ? StoreAnswer::True : StoreAnswer::False;
  info.expired = active ? StoreAnswer::False : StoreAnswer::True;
  info.remainingSeconds = active ? info.expireDate - nowUnixSeconds : 0;
  info.introductoryPrice = introductoryPrice;
  // With a price, the offer is described as one cycle as long as the regular period; without one,
  // these fields keep their defaults.
  if (!introductoryPrice.empty()) {
    info.introductoryPricePeriod = StoreAnswer::False;
    info.introductoryPeriodSeconds = int64_t{product.definition.periodDays} * 86400;
    info.introductoryPeriodCycles = 1;
  }
  return info;
}

std::optional<std::map<std::string, std::string>> DeviceStore::IntroductoryPrices() const {
  // No value means the store does not offer such prices, while an empty map means it does but no
  // product has one.
  if (!offersIntroductoryPrices) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const ProductDefinition& d : _catalogue)
    if (!d.introductoryPrice.empty()) out[d.storeSpecificId] = d.introductoryPrice;
  return out;
}

std::string DeviceStore::ReceiptSignature(const std::string& key, const std::string& transactionId,
                                          const std::string& productId) {
  // The bar keeps the two ids apart: "ab" with "c" signs "ab|c", and "a" with "bc" signs "a|bc".
  return crypto::HmacSha256Hex(key, transactionId + "|" + productId);
}

void DeviceStore::SavePending() const {
  // The whole file is rewritten at each change from both lists. A failed write is only logged, and
  // the purchases stay in memory.
  Json list = Json::array();
  for (const StoreProduct& p : _pending) list.push_back(ToJson(p));
  // Purchases of products the catalogue no longer lists stay for a build that lists them.
  for (const Json& kept : _unlisted) list.push_back(kept);
  if (!PersistentFiles(_dataFolder).WriteAllText(PENDING_FILE, list.dump()))
    Log::Error("DeviceStore: the unconfirmed purchases could not be saved");
}

void DeviceStore::LoadPending() {
  _pending.clear();
  _unlisted.clear();
  const PersistentFiles files(_dataFolder);
  const auto text = files.ReadAllText(PENDING_FILE);
  // Without a text both lists stay empty, as at a first start.
  if (!text) return;
  // It may hold paid purchases: what does not read is kept aside, never only overwritten.
  auto keepAside = [&](const std::string& why) {
    // True only when the path resolves and the helper returns something that is not empty. The
    // last step below relies on this before it writes over the file.
    const auto path = files.FullPath(PENDING_FILE);
    return path && !KeepUnreadableAside(*path, "DeviceStore", why).empty();
  };
  Json list;
  if (!serial::ParseText(*text, list).ok() || !list.is_array()) {
    keepAside("not a JSON list");
    // Both lists are empty at this point, so the next SavePending starts a new list.
    return;
  }
  std::string problems;
  for (size_t i = 0; i < list.size(); ++i) {
    serial::MemberReader entry(list[i]);
    StoreProduct p;
    entry.Read("id", p.definition.id);
    entry.Read("transactionId", p.transactionId);
    entry.Read("receipt", p.receipt);
    entry.Read("purchaseDate", p.purchaseDate);
    if (p.id().empty()) entry.Fail("id", "missing");
    if (!entry.Ok()) {
      problems += (problems.empty() ? "" : "; ") + ("entry " + std::to_string(i) + ": " + entry.Problems());
      continue;
    }
    // Searches _products, which is why AnswerInitialized fills that list before it calls
    // LoadPending.
    const StoreProduct* product = Find(p.id());
    if (!product) {
      Log::Warning("DeviceStore: an unconfirmed purchase of " + Printable(p.id()) +
                   ", which the catalogue does not list, is kept for later");
      // Kept as the JSON that was read, so SavePending writes it back with all its members.
      _unlisted.push_back(list[i]);
      continue;
    }
    // Until here the definition held only the id; the full one brings the type and period that
    // later steps need.
    p.definition = product->definition;
    p.hasReceipt = true;
    _pending.push_back(std::move(p));
  }
  // Once kept, the file holds what did read, so the next start does not keep it again.
  if (!problems.empty() && keepAside(problems)) SavePending();
}

}  // namespace platform::sdk
