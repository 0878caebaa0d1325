// The store's unconfirmed purchases as a start finds them on disk: whatever the file
// holds, the store initializes, hands each purchase back once with its own transaction,
// and what it saves keeps every purchase, also those of products it does not list.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/store/DeviceStore.h"
#include "platform/system/MainThreadDispatcher.h"

namespace {

using namespace platform::sdk;

struct Listener : IStoreListener {
  void OnInitialized(DeviceStore&) override { initialized = true; }
  void OnInitializeFailed(InitFailureReason) override {}
  void OnInitializeFailed(InitFailureReason, const std::string&) override {}
  PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
    handed.push_back(product.id() + "|" + product.transactionId + "|" + product.receipt);
    return PurchaseProcessingResult::Pending;
  }
  void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}
  bool initialized = false;
  std::vector<std::string> handed;
};

std::vector<std::string> Start(const std::filesystem::path& folder) {
  DeviceStore store({{.id = "coins"}, {.id = "noads", .type = ProductType::NonConsumable}}, folder, "key");
  Listener listener;
  store.Initialize(listener);
  while (platform::MainThreadDispatcher::Instance().Drain() > 0) {
  }
  if (!listener.initialized || listener.handed.size() != store.PendingPurchases().size()) std::abort();
  return listener.handed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    platform::Log::SetEnabled(false);
    return std::filesystem::temp_directory_path() / ("snake-fuzz-store-" + std::to_string(::getpid()));
  }();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "store");
  std::ofstream(folder / DeviceStore::PENDING_FILE, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::vector<std::string> expected = Start(folder);
  // A build whose catalogue lists fewer products buys one more: its save keeps what it
  // could not hand back, and the next start hands back all of it and the new one.
  {
    DeviceStore store({{.id = "coins"}}, folder, "key");
    Listener listener;
    store.Initialize(listener);
    while (platform::MainThreadDispatcher::Instance().Drain() > 0) {
    }
    const size_t before = listener.handed.size();
    store.InitiatePurchase("coins");
    while (platform::MainThreadDispatcher::Instance().Drain() > 0) {
    }
    if (listener.handed.size() != before + 1) std::abort();
    expected.push_back(listener.handed.back());
  }
  std::vector<std::string> again = Start(folder);
  std::sort(expected.begin(), expected.end());
  std::sort(again.begin(), again.end());
  if (again != expected) std::abort();
  return 0;
}
