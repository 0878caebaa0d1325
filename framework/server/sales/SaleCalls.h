#pragma once
// The sales calls. Each carries the session of the moment it was made. A sale purchase is
// a "Buy/InApp" report under its own command, with the sale's id; the incremental-sale
// calls empty the model and the registry of incremental sales when the reply says there
// are none left.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/meta/calls/ModelCall.h"
#include "framework/server/purchases/PurchaseCalls.h"
#include "framework/server/sales/Sale.h"

namespace framework {

class CallRefreshSales : public ModelCall<CallRefreshSales, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Sales/Refresh";
  bool noSales = false;
  static void Describe(platform::serial::Fields<CallRefreshSales>& f) {
    DescribeModels(f, Models::Player | Models::DynamicData);
    f("noSales", &CallRefreshSales::noSales);
  }
};

class CallPurchaseSale : public CallInApp {
 public:
  using Factory = CallCreator<CallPurchaseSale>;
  static constexpr std::string_view COMMAND = "Sales/Purchase";
  bool noSales = false;

  void saleId(std::string value) { AddParameter("saleId", std::move(value)); }

  static void Describe(platform::serial::Fields<CallPurchaseSale>& f) {
    f.Base<CallInApp>();
    f("noSales", &CallPurchaseSale::noSales);
  }
  void ReadReply(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    platform::serial::Converter<CallPurchaseSale>::Read(in, *this, context);
  }

 protected:
  void OnInject() override {
    CallInApp::OnInject();
    command = std::string(COMMAND);
  }
};

// Empties the incremental sales before the caller's ok handler when the reply has none.
template <class Self>
class IncrementalSalesCall : public ModelCall<Self, CallBase> {
 public:
  bool noIncrementalSales = false;

  void Inject(platform::di::Container& container) override {
    _registry = container.TryResolve<IncrementalSalesWarehouse>();
    ModelCall<Self, CallBase>::Inject(container);
  }

 protected:
  static void DescribeIncremental(platform::serial::Fields<Self>& f) {
    ModelCall<Self, CallBase>::DescribeModels(f, Models::Player | Models::DynamicData);
    f("noIncrementalSales", &Self::noIncrementalSales);
  }
  void OnTerminatedOk() override {
    if (noIncrementalSales) {
      if (this->dynamicData)
        for (const std::string& id : this->dynamicData->IncrementalSales()) this->dynamicData->RemoveIncrementalSale(id);
      if (_registry) _registry->Clear();
    }
    ModelCall<Self, CallBase>::OnTerminatedOk();
  }

 private:
  std::shared_ptr<IncrementalSalesWarehouse> _registry;
};

class CallRefreshIncrementalSales : public IncrementalSalesCall<CallRefreshIncrementalSales> {
 public:
  static constexpr std::string_view COMMAND = "IncrementalSales/Refresh";
  static void Describe(platform::serial::Fields<CallRefreshIncrementalSales>& f) { DescribeIncremental(f); }
};

class CallPurchaseIncrementalSale : public IncrementalSalesCall<CallPurchaseIncrementalSale> {
 public:
  static constexpr std::string_view COMMAND = "IncrementalSales/Purchase";
  std::map<std::string, std::string> characters_created;
  std::map<std::string, std::string> items_created;

  void incrementalSaleId(std::string value) { AddParameter("incrementalSaleId", std::move(value)); }

  static void Describe(platform::serial::Fields<CallPurchaseIncrementalSale>& f) {
    DescribeIncremental(f);
    f("characters_created", &CallPurchaseIncrementalSale::characters_created);
    f("items_created", &CallPurchaseIncrementalSale::items_created);
  }
};

}  // namespace framework
