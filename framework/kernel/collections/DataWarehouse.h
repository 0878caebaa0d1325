#pragma once
// The base of every warehouse: entities by id in registration order, and a queue of the
// registered entities whose references are not resolved yet, so entities can be
// registered in any order and resolved once what they point to exists. A warehouse
// derives from it and overrides the hook ResolveReferences(model), which answers false
// while something the entity needs is missing (it is public through IWarehouse).
//
// Entities still unresolved when ResolveAllReferences or ResolvePending give up are
// warned about once each, until they resolve or leave.
//
// A derived warehouse that overrides the hook brings the other overload back with
// `using DataWarehouse<T>::ResolveReferences;`.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/kernel/collections/LinkedQueue.h"
#include "platform/core/Log.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/TypeName.h"

namespace framework {

template <class T>
class DataWarehouse : public IWarehouse<T> {
 public:
  using Pointer = std::shared_ptr<T>;

  // A taken id: warning, nothing changes. Otherwise the entity is added and queued as
  // unresolved.
  void Register(const std::string& id, Pointer model) override {
    if (dictionary.contains(id)) {
      platform::Log::Warning("#Warehouse# Model element with id " + id + " is already in warehouse " + ToString());
      return;
    }
    FailedElements.Enqueue(model);
    dictionary.emplace(id, std::move(model));
  }

  // An id that is not registered: warning, nothing changes. Otherwise the entity leaves
  // the map and the queue.
  void Unregister(const std::string& id) override {
    auto it = dictionary.find(id);
    if (it == dictionary.end()) {
      platform::Log::Warning("#Warehouse# Model elemen with id " + id + " is not registered in the warehouse " +
                             ToString());
      return;
    }
    FailedElements.Remove(it->second);
    _reported.erase(it->second.get());
    dictionary.erase(it);
  }

  // Resolves what is registered under the id, also when the registration was refused.
  bool RegisterAndResolve(const std::string& id, Pointer model) override {
    Register(id, std::move(model));
    return ResolveReferences(id);
  }

  Pointer Find(const std::string& id) const override {
    auto it = dictionary.find(id);
    return it == dictionary.end() ? nullptr : it->second;
  }
  WarehouseSelection<T> Find(typename WarehouseSelection<T>::Filter filter) const override {
    return WarehouseSelection<T>(dictionary, std::move(filter));
  }
  WarehouseSelection<T> All() const override { return WarehouseSelection<T>(dictionary, nullptr); }
  void Visit(const std::function<void(const Pointer&)>& visit) const override {
    for (const auto& [id, model] : dictionary)
      if (model) visit(model);
  }
  auto begin() const { return All().begin(); }
  auto end() const { return All().end(); }

  void Clear() override {
    dictionary.clear();
    FailedElements.Clear();
    _reported.clear();
  }

  // The hook for the entity under the id (null when none), then one pass over the queue;
  // true when either succeeded.
  bool ResolveReferences(const std::string& id) override {
    const Pointer model = Find(id);
    const bool resolved = ResolveReferences(model);
    if (resolved) {
      FailedElements.Remove(model);
      _reported.erase(model.get());
    }
    const bool pass = ResolveFailed();
    return resolved || pass;
  }

  // Every entity from scratch, in registration order; one more pass when some failed, so
  // an entity whose target came later in the order gets a second try.
  bool ResolveAllReferences() override {
    FailedElements.Clear();
    bool failed = false;
    for (const auto& [id, model] : dictionary) {
      if (!ResolveReferences(model)) {
        FailedElements.Enqueue(model);
        failed = true;
      }
    }
    if (!failed || ResolveFailed()) return true;
    ReportUnresolved();
    return false;
  }

  bool ResolvePending() override {
    if (ResolveFailed() || ResolveFailed()) return true;
    ReportUnresolved();
    return false;
  }

  // One pass over the entities queued now: each that still fails goes to the back.
  bool ResolveFailed() override {
    bool failed = false;
    for (std::size_t count = FailedElements.Count(); count > 0; --count) {
      Pointer model = FailedElements.Dequeue();
      if (!ResolveReferences(model)) {
        FailedElements.Enqueue(std::move(model));
        failed = true;
      } else {
        _reported.erase(model.get());
      }
    }
    return !failed;
  }

  // The warehouse's name in warnings: its type.
  virtual std::string ToString() const { return platform::di::TypeName(typeid(*this)); }

 protected:
  // Whether the entity's references are resolved now. The base has nothing to resolve.
  bool ResolveReferences(const Pointer&) override { return true; }

  platform::OrderedMap<Pointer> dictionary;
  LinkedQueue<Pointer> FailedElements;

 private:
  void ReportUnresolved() {
    std::unordered_set<const T*> failed;
    for (const Pointer& model : FailedElements) failed.insert(model.get());
    for (const auto& [id, model] : dictionary) {
      if (!failed.count(model.get()) || !_reported.insert(model.get()).second) continue;
      platform::Log::Warning("#Warehouse# Model element with id " + id + " has references that did not resolve in warehouse " +
                             ToString());
    }
  }

  std::unordered_set<const T*> _reported;  // unresolved entities already warned about
};

}  // namespace framework
