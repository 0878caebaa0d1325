#pragma once
// Untyped pooled controllers: GenericPooledController hands out views of its object pool
// (the pool on its own object) for any IModel, and PooledByTypeController picks one of
// several by a type name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/mvc/MvcInterfaces.h"
#include "framework/kernel/mvc/ObjectPool.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

class GenericPooledController : public platform::Component,
                                public IController,
                                public platform::di::IInitializable,
                                public platform::di::IDisposable {
 public:
  platform::Ref<ObjectPool> Pool;

  // Once: takes the pool on its own object and initializes it.
  void Initialize() override;
  // Disposes the pool (its objects destroyed); Initialize may run again.
  void Dispose() override;

  IUpdatableView* Show(std::shared_ptr<IModel> model) override;
  bool FreeView(const std::shared_ptr<IModel>& model) override;
  bool FreeView(IUpdatableView* view) override;
  // Every used view, cleaned and freed.
  void FreeAll();
  // The first used element whose object satisfies the predicate.
  platform::SceneObject* Find(const std::function<bool(platform::SceneObject&)>& predicate);

 private:
  bool _isInitialized = false;
  std::vector<IUpdatableView*> _freeing;  // FreeAll's snapshot, kept for its capacity
};

struct PoolByTypeNode {
  std::string Type;
  platform::Ref<GenericPooledController> Pool;
  static void Describe(platform::serial::Fields<PoolByTypeNode>& f);
  void Dispose();
};

class PooledByTypeController : public platform::Component,
                               public platform::di::IInitializable,
                               public platform::di::IDisposable {
 public:
  std::vector<PoolByTypeNode> Pools;  // searched in order

  static void Describe(platform::serial::Fields<PooledByTypeController>& f);

  void Initialize() override;
  void Dispose() override;

  // The pool of the first node of that exact type; null, with a warning, when none.
  GenericPooledController* FindPool(const std::string& type);
  IUpdatableView* Show(const std::string& type, std::shared_ptr<IModel> model);
  bool FreeView(const std::string& type, IUpdatableView* view);
  bool FreeView(const std::string& type, const std::shared_ptr<IModel>& model);
  // Offered to every node's pool in order, up to the first that frees it.
  bool FreeView(IUpdatableView* view);
  bool FreeView(const std::shared_ptr<IModel>& model);
  void FreeAll();

  bool IsInitialized() const { return _isInitialized; }

 private:
  bool _isInitialized = false;
};

}  // namespace framework
