/*
 * Checks which purchases survive from one start of the store to the next and which catalogue
 * entries are accepted. The fixture plants a pending file in a temporary folder, and each Start
 * builds a store over that same folder, initializes it and delivers its answers. The listener
 * answers Pending, so a purchase comes back at the following Start until a test confirms it. The
 * catalogue test needs no store: it calls the static ReadCatalogue and looks at the products and
 * the log.
 */
#include "platform/sdk/store/DeviceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/MainThreadDispatcher.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform::sdk {
namespace {

// Answers every purchase Pending and keeps what it was handed, as a game's controller does.
struct Listener : IStoreListener {
  void OnInitialized(DeviceStore&) override { initialized = true; }
  void OnInitializeFailed(InitFailureReason) override { failed = true; }
  void OnInitializeFailed(InitFailureReason, const std::string&) override { failed = true; }
  PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
    handed.push_back(product);
    return PurchaseProcessingResult::Pending;
  }
  void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}

  // Written as "id:transactionId" in the order handed over, so two purchases of one product can be
  // told apart.
  std::vector<std::string> Transactions() const {
    std::vector<std::string> out;
    for (const StoreProduct& p : handed) out.push_back(p.id() + ":" + p.transactionId);
    return out;
  }

  bool initialized = false, failed = false;
  // Copies, so a test can still pass an entry to ConfirmPendingPurchase after the callback has
  // returned.
  std::vector<StoreProduct> handed;
};

class DeviceStoreTest : public ::testing::Test {
 protected:
  // One start: a store over the data folder, initialized, its answers delivered.
  struct Start {
    Start(const std::filesystem::path& folder, std::vector<std::string> products) {
      std::vector<ProductDefinition> catalogue;
      for (auto& id : products) catalogue.push_back({.id = id});
      store = std::make_unique<DeviceStore>(std::move(catalogue), folder, "key");
      store->Initialize(listener);
      // The store answers through the dispatcher, so nothing has reached the listener before this.
      // Draining repeats until a pass returns zero, which also runs callbacks that were posted by
      // earlier ones.
      while (MainThreadDispatcher::Instance().Drain() > 0) {
      }
    }
    // Declared before the store so that it is destroyed after it: the store holds a pointer to the
    // listener.
    Listener listener;
    std::unique_ptr<DeviceStore> store;
  };

  std::filesystem::path Pending() const { return _folder / DeviceStore::PENDING_FILE; }
  // Call before a Start. The pending file lies in a subfolder ("store/pending.json"), which a new
  // temporary folder does not have yet.
  void Plant(const std::string& text) const {
    std::filesystem::create_directories(Pending().parent_path());
    testing::WriteText(Pending(), text);
  }

  testing::TempFolder _folder;
};

TEST_F(DeviceStoreTest, TwoUnconfirmedPurchasesOfOneProductComeBackAsTwo) {
  Plant(R"([{"id": "coins", "transactionId": "t1", "receipt": "r1", "purchaseDate": 1},
            {"id": "coins", "transactionId": "t2", "receipt": "r2", "purchaseDate": 2}])");
  Start start(_folder.Path(), {"coins"});
  ASSERT_TRUE(start.listener.initialized);
  EXPECT_EQ(start.listener.Transactions(), (std::vector<std::string>{"coins:t1", "coins:t2"}));
  EXPECT_EQ(start.listener.handed[0].receipt, "r1");

  // Both purchases have the id coins, so the store has to pick t1 by its transaction; removing by
  // product id would lose t2 as well. The first store is still alive when the next one starts, so
  // the confirmation must already be in the file by then.
  start.store->ConfirmPendingPurchase(start.listener.handed[0]);
  Start next(_folder.Path(), {"coins"});
  EXPECT_EQ(next.listener.Transactions(), std::vector<std::string>{"coins:t2"});
}

// A member of the wrong type stopped the store's start on every run; now that entry
// alone stays out, the file as it was is kept aside, and the others are handed back. A
// purchase of a product the catalogue no longer lists is kept for a build that lists it.
TEST_F(DeviceStoreTest, AnEntryThatDoesNotReadIsKeptAsideAndTheRestComesBack) {
  // Of the six entries, only 1 and 2 can be read: entry 0 has a number as its transactionId, entry
  // 3 a number as its id, entry 4 is a bare string and entry 5 has no id.
  const std::string planted = R"([{"id": "coins", "transactionId": 5},
    {"id": "coins", "transactionId": "t2", "receipt": "r2", "purchaseDate": 2},
    {"id": "retired", "transactionId": "t3", "receipt": "r3", "purchaseDate": 3},
    {"id": 4}, "x", {"transactionId": "t5"}])";
  Plant(planted);
  testing::LogCapture log;
  {
    Start start(_folder.Path(), {"coins"});
    ASSERT_TRUE(start.listener.initialized);
    EXPECT_EQ(start.listener.Transactions(), std::vector<std::string>{"coins:t2"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, Pending().string())) << log.Dump();
    EXPECT_TRUE(log.Contains("entry 0: transactionId: expected string")) << log.Dump();
    EXPECT_EQ(testing::ReadText(Pending().string() + ".unreadable"), planted);
    {
      // A capture of its own, so the errors logged by the first start are not counted against the
      // second.
      testing::LogCapture again;
      Start next(_folder.Path(), {"coins"});
      EXPECT_EQ(next.listener.Transactions(), std::vector<std::string>{"coins:t2"});
      EXPECT_EQ(again.Count(LogLevel::Error), 0u) << "kept once, not at every start\n" << again.Dump();
      EXPECT_FALSE(std::filesystem::exists(Pending().string() + ".unreadable-1"));
    }
    // Confirms t2 only. The retired purchase was never handed to this listener, yet it has to stay
    // in the file when t2 leaves it, or the later start could not deliver t3.
    start.store->ConfirmPendingPurchase(start.listener.handed[0]);
  }
  Start later(_folder.Path(), {"coins", "retired"});
  EXPECT_EQ(later.listener.Transactions(), std::vector<std::string>{"retired:t3"});
  EXPECT_EQ(testing::ReadText(Pending().string() + ".unreadable"), planted);
}

// Catalogue values a store could not offer are refused by product and member.
TEST(DeviceStoreCatalogue, EachMemberIsCheckedAndNamed) {
  testing::LogCapture log;
  const auto products = DeviceStore::ReadCatalogue(R"({"products": [
    {"id": "ok", "title": "Coins", "price": 1.99, "periodDays": 7, "type": "Subscription"},
    {"id": "texts", "title": 5},
    {"id": "list", "description": ["a"]},
    {"id": "negative", "price": -1},
    {"id": "huge", "price": 9e18},
    {"id": "kind", "type": 3},
    {"id": "unknown", "type": "Gift"},
    {"id": "days", "periodDays": 0},
    {"title": "no id"}, 7
  ]})");
  // An assertion that stops the test, since the lines below index the first product.
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].id, "ok");
  EXPECT_EQ(products[0].type, ProductType::Subscription);
  EXPECT_EQ(products[0].periodDays, 7);
  // The entry gives no storeSpecificId, so the product id takes its place.
  EXPECT_EQ(products[0].storeSpecificId, "ok");
  for (const char* named : {"texts is skipped: title: expected string", "list is skipped: description: expected string",
                            "negative is skipped: price: out of range", "huge is skipped: price: out of range",
                            "kind is skipped: type: expected string", "unknown is skipped: type: unknown product type",
                            "days is skipped: periodDays: out of range"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, named)) << named << "\n" << log.Dump();
  // One error for each refused entry: the seven named above, the entry without an id and the bare
  // 7.
  EXPECT_EQ(log.Count(LogLevel::Error), 9u) << log.Dump();
  // Empty text, a root that is not an object, and a products member that is not an array each give
  // an empty catalogue.
  for (const char* text : {"", "[]", "{\"products\": {}}", "{\"products\": 1}"})
    EXPECT_TRUE(DeviceStore::ReadCatalogue(text).empty()) << text;
}

}  // namespace
}  // namespace platform::sdk
