/*
 * Hands out views for untyped models in two layers. GenericPooledController takes an object from
 * the pool beside it, finds the view component on it and gives that view the model; freeing clears
 * the view first and then returns its object to the pool. PooledByTypeController holds no views
 * itself: it picks a generic controller by type name, or tries them in list order when no type is
 * given. Show initializes both layers on demand, so an explicit Initialize is optional.
 */
#include "framework/kernel/mvc/PooledByTypeController.h"

#include "platform/core/Log.h"
#include "platform/serial/Serial.h"

namespace framework {

void GenericPooledController::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  // Replaces any earlier reference. If the object carries no pool this becomes null, and Show then
  // returns null.
  Pool.Reset(Owner().GetComponent<ObjectPool>());
  if (ObjectPool* pool = Pool.Get()) pool->Initialize();
}

void GenericPooledController::Dispose() {
  if (ObjectPool* pool = Pool.Get()) pool->Dispose();
  // Allows Initialize to run again, but the pool keeps its own flag, so after a Dispose it starts
  // empty and grows as views are shown.
  _isInitialized = false;
}

IUpdatableView* GenericPooledController::Show(std::shared_ptr<IModel> model) {
  Initialize();
  ObjectPool* pool = Pool.Get();
  platform::SceneObject* obj = pool ? pool->Provide() : nullptr;
  IUpdatableView* view = obj ? obj->GetComponent<IUpdatableView>() : nullptr;
  if (view) view->UpdateView(std::move(model));
  return view;
}

bool GenericPooledController::FreeView(IUpdatableView* view) {
  // No view means nothing to free, which counts as success.
  if (!view) return true;
  platform::SceneObject* obj = view->SceneObject();
  view->Clean();
  ObjectPool* pool = Pool.Get();
  return pool && pool->Free(obj);
}

bool GenericPooledController::FreeView(const std::shared_ptr<IModel>& model) {
  if (!model) return true;
  ObjectPool* pool = Pool.Get();
  if (!pool) return false;
  for (ObjectPool::PoolElement& element : pool->pooledElements) {
    platform::SceneObject* obj = element.SceneObject.Get();
    IUpdatableView* view = obj ? obj->GetComponent<IUpdatableView>() : nullptr;
    // IsUsed need not be checked: a freed view was cleaned and holds null, which cannot equal the
    // non-null model. Only the first view showing the model is freed; others keep it.
    if (view && view->BaseModel() == model) return FreeView(view);
  }
  return false;
}

void GenericPooledController::FreeAll() {
  Initialize();
  ObjectPool* pool = Pool.Get();
  if (!pool) return;
  // The used views are gathered first, so cleaning and freeing them does not happen while the
  // pool's list is being walked.
  _freeing.clear();
  for (ObjectPool::PoolElement& element : pool->pooledElements) {
    platform::SceneObject* obj = element.SceneObject.Get();
    if (!element.IsUsed || !obj) continue;
    if (IUpdatableView* view = obj->GetComponent<IUpdatableView>()) _freeing.push_back(view);
  }
  for (IUpdatableView* view : _freeing) FreeView(view);
  _freeing.clear();
}

// Does not initialize, so before the first Show, FreeAll or Initialize it finds nothing unless
// Pool was already set.
platform::SceneObject* GenericPooledController::Find(const std::function<bool(platform::SceneObject&)>& predicate) {
  ObjectPool* pool = Pool.Get();
  if (!pool) return nullptr;
  for (ObjectPool::PoolElement& element : pool->pooledElements) {
    platform::SceneObject* obj = element.SceneObject.Get();
    if (element.IsUsed && obj && predicate(*obj)) return obj;
  }
  return nullptr;
}

void PoolByTypeNode::Describe(platform::serial::Fields<PoolByTypeNode>& f) {
  f("Type", &PoolByTypeNode::Type);
  f("Pool", &PoolByTypeNode::Pool);
}

void PoolByTypeNode::Dispose() {
  if (GenericPooledController* pool = Pool.Get()) pool->Dispose();
}

void PooledByTypeController::Describe(platform::serial::Fields<PooledByTypeController>& f) {
  f("Pools", &PooledByTypeController::Pools);
}

void PooledByTypeController::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  for (PoolByTypeNode& node : Pools)
    if (GenericPooledController* pool = node.Pool.Get()) pool->Initialize();
}

void PooledByTypeController::Dispose() {
  for (PoolByTypeNode& node : Pools) node.Dispose();
  _isInitialized = false;
}

GenericPooledController* PooledByTypeController::FindPool(const std::string& type) {
  // The first node with the name decides. If its Pool reference is empty the result is null
  // without a warning, and later nodes of the same type are not tried.
  for (PoolByTypeNode& node : Pools)
    if (node.Type == type) return node.Pool.Get();
  platform::Log::Warning("Controller " + Owner().Name() + " does not support the type " + type);
  return nullptr;
}

IUpdatableView* PooledByTypeController::Show(const std::string& type, std::shared_ptr<IModel> model) {
  Initialize();
  GenericPooledController* pool = FindPool(type);
  return pool ? pool->Show(std::move(model)) : nullptr;
}

bool PooledByTypeController::FreeView(const std::string& type, IUpdatableView* view) {
  GenericPooledController* pool = FindPool(type);
  // For an unknown type FindPool has already logged the warning, and the result is false.
  return pool && pool->FreeView(view);
}

bool PooledByTypeController::FreeView(const std::string& type, const std::shared_ptr<IModel>& model) {
  GenericPooledController* pool = FindPool(type);
  return pool && pool->FreeView(model);
}

// A null view is accepted by the first node that has a controller, so the result is true unless no
// node has one.
bool PooledByTypeController::FreeView(IUpdatableView* view) {
  for (PoolByTypeNode& node : Pools)
    if (GenericPooledController* pool = node.Pool.Get(); pool && pool->FreeView(view)) return true;
  return false;
}

// Each controller compares model pointers within its own pool, so if two pools show the same
// model, only the view under the earlier node is freed. A null model is handled like a null view.
bool PooledByTypeController::FreeView(const std::shared_ptr<IModel>& model) {
  for (PoolByTypeNode& node : Pools)
    if (GenericPooledController* pool = node.Pool.Get(); pool && pool->FreeView(model)) return true;
  return false;
}

// Also initializes controllers that have not been used yet, since their own FreeAll does so.
void PooledByTypeController::FreeAll() {
  for (PoolByTypeNode& node : Pools)
    if (GenericPooledController* pool = node.Pool.Get()) pool->FreeAll();
}

}  // namespace framework
