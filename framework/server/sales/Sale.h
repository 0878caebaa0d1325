/*
 * Wraps server records in entities that read through to them, so a change in a shared record shows
 * at once in the entity. AssociateWith supplies the record and must come first for the accessors
 * to return real values. A sale also needs a static in-app record, which SalesWarehouse looks up
 * by the id in the sale's data and attaches with SetInApp; an incremental sale needs only its own
 * record.
 */
#pragma once
// A sale offer and an incremental sale as entities over their server records, and their
// registries.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/records/SaleRecords.h"

namespace framework {

class ISale : public IModel {
 public:
  virtual std::shared_ptr<SaleDynamicModel> Data() const = 0;
  virtual std::string InAppId() const = 0;
  virtual std::shared_ptr<const InAppStaticModel> InApp() const = 0;
  virtual void SetInApp(std::shared_ptr<const InAppStaticModel> inApp) = 0;
  virtual int64_t StartTime() const = 0;
  virtual int64_t EndTime() const = 0;
  virtual float Price() const = 0;
  virtual void AssociateWith(std::shared_ptr<SaleDynamicModel> data) = 0;
  virtual bool IsWarehouseFilled(const std::string& resourceName) const = 0;
};

// Before AssociateWith the record is null, and the accessors return empty text, 0 or null instead
// of failing.
class Sale : public ISale {
 public:
  std::string Id() const override { return _data ? _data->id : std::string(); }
  // Writes into the shared record, so its other holders see the new id. Without a record the id is
  // dropped.
  void SetId(const std::string& id) override {
    if (_data) _data->id = id;
  }
  std::shared_ptr<SaleDynamicModel> Data() const override { return _data; }
  std::string InAppId() const override { return _data ? _data->in_app : std::string(); }
  std::shared_ptr<const InAppStaticModel> InApp() const override { return _inApp; }
  void SetInApp(std::shared_ptr<const InAppStaticModel> inApp) override { _inApp = std::move(inApp); }
  int64_t StartTime() const override { return _data ? _data->start_time : 0; }
  int64_t EndTime() const override { return _data ? _data->end_time : 0; }
  // Comes from the in-app record, not from the sale's own data, so it is 0 until SetInApp has run.
  // The cast narrows the value to float.
  float Price() const override { return _inApp ? static_cast<float>(_inApp->pseudoprice) : 0.0f; }
  // Replaces only the sale's data. The in-app record attached before stays until SetInApp is
  // called again, even if the new data names another one.
  void AssociateWith(std::shared_ptr<SaleDynamicModel> data) override { _data = std::move(data); }
  // False as long as no in-app record is attached.
  bool IsWarehouseFilled(const std::string& resourceName) const override {
    return _inApp && _inApp->IsWarehouseFilled(resourceName);
  }

 private:
  std::shared_ptr<SaleDynamicModel> _data;
  std::shared_ptr<const InAppStaticModel> _inApp;
};

// An empty in-app id resolves to no record; an unknown one stays unresolved.
class SalesWarehouse : public DataWarehouse<ISale> {
 public:
  using DataWarehouse<ISale>::ResolveReferences;
  explicit SalesWarehouse(std::shared_ptr<const IGameStaticModel> staticModel) : _staticModel(std::move(staticModel)) {}

 protected:
  // Returns true when nothing is left to look up. A null sale, a missing static model or an
  // unknown id gives false and leaves the sale unchanged.
  bool ResolveReferences(const Pointer& sale) override {
    if (!sale) return false;
    // Counts as resolved, because a sale without an in-app id has nothing to wait for.
    if (sale->InAppId().empty()) return true;
    auto record = _staticModel ? _staticModel->GetInApp(sale->InAppId()) : nullptr;
    if (!record) return false;
    sale->SetInApp(std::move(record));
    return true;
  }

 private:
  std::shared_ptr<const IGameStaticModel> _staticModel;
};

class IIncrementalSale : public IModel {
 public:
  virtual std::shared_ptr<IncrementalSaleDynamicModel> Data() const = 0;
  virtual std::string Prize() const = 0;
  virtual std::string Type() const = 0;
  virtual int32_t Amount() const = 0;
  virtual int32_t Limit() const = 0;
  virtual std::string Resource() const = 0;
  virtual int32_t BasePrice() const = 0;
  virtual int32_t Multiplier() const = 0;
  virtual int32_t TimesPurchased() const = 0;
  virtual int64_t EndTime() const = 0;
  virtual void AssociateWith(std::shared_ptr<IncrementalSaleDynamicModel> data) = 0;
};

// Follows the same pattern as Sale, with each value taken from the one record and empty text or 0
// without it.
class IncrementalSale : public IIncrementalSale {
 public:
  std::string Id() const override { return _data ? _data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (_data) _data->id = id;
  }
  std::shared_ptr<IncrementalSaleDynamicModel> Data() const override { return _data; }
  std::string Prize() const override { return _data ? _data->prize : std::string(); }
  std::string Type() const override { return _data ? _data->type : std::string(); }
  int32_t Amount() const override { return _data ? _data->amount : 0; }
  int32_t Limit() const override { return _data ? _data->limit : 0; }
  std::string Resource() const override { return _data ? _data->resource : std::string(); }
  int32_t BasePrice() const override { return _data ? _data->base_price : 0; }
  // The raw factor from the record. It is not applied to BasePrice or TimesPurchased here, so a
  // caller that wants the current price has to combine them.
  int32_t Multiplier() const override { return _data ? _data->by_purchase_multiplier : 0; }
  int32_t TimesPurchased() const override { return _data ? _data->times_purchased : 0; }
  int64_t EndTime() const override { return _data ? _data->end_time : 0; }
  void AssociateWith(std::shared_ptr<IncrementalSaleDynamicModel> data) override { _data = std::move(data); }

 private:
  std::shared_ptr<IncrementalSaleDynamicModel> _data;
};

// Needs no lookup of its own, since an incremental sale holds no reference to a second record.
class IncrementalSalesWarehouse : public DataWarehouse<IIncrementalSale> {};

}  // namespace framework
