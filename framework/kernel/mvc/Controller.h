/*
 * Connects models to the views that show them. Show asks ProvideView for a view and hands it the
 * model; the calls on IModel and IUpdatableView are cast to T and R and end in the same typed
 * methods, which the two subclasses fill in. MonoController keeps one view, taken from the scene
 * or made from a template, while PooledController looks its views up in an ObjectPool. Both
 * initialize themselves on demand when a view is asked for, so Show also works before the
 * lifecycle call.
 */
#pragma once
// Controllers of the model-view-controller kit, typed over the model T and the view R (a
// View<T>): a controller with one view of its own (MonoController) and one whose views
// come from an object pool (PooledController). Freeing never destroys: a freed view is
// cleaned and parked or returned to its pool, and a later Show hands it out again.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/kernel/collections/PoolSupport.h"
#include "framework/kernel/mvc/ObjectPool.h"
#include "framework/kernel/mvc/View.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace framework {

template <class T, class R>
class Controller : public platform::Component,
                   public IController,
                   public platform::di::IInitializable,
                   public platform::di::IDisposable {
 public:
  // A provided view showing the model.
  virtual R* Show(std::shared_ptr<T> model) {
    R* view = ProvideView();
    if (view) view->UpdateView(std::move(model));
    return view;
  }
  // As Show, under parent at local position zero, no world rotation and scale one.
  R* Show(std::shared_ptr<T> model, platform::Transform& parent) {
    // Goes through the virtual Show, so a subclass's override also runs for a view placed under a
    // parent.
    R* view = Show(std::move(model));
    if (!view) return nullptr;
    platform::Transform& transform = view->Owner().GetTransform();
    transform.SetParent(&parent, true);
    transform.SetLocalPosition(platform::Vec3(0));
    transform.SetRotation(platform::Quat(1, 0, 0, 0));
    transform.SetLocalScale(platform::Vec3(1));
    return view;
  }

  // A model of another type becomes null in the cast; a view is still provided and is updated with
  // that null.
  IUpdatableView* Show(std::shared_ptr<IModel> model) final { return Show(std::dynamic_pointer_cast<T>(model)); }
  // Both forms are passed on because the subclasses differ: one compares the base pointer, the
  // other searches by the typed one.
  bool FreeView(const std::shared_ptr<IModel>& model) final { return FreeModel(std::dynamic_pointer_cast<T>(model), model); }
  bool FreeView(IUpdatableView* view) final { return FreeUntypedView(view); }

  virtual R* ProvideView() = 0;
  virtual R* Find(const std::function<bool(const T&)>& criteria) = 0;

  void RegisterView(R& view) {
    // Drops an earlier connection to the same view first, so a view registered twice is reported
    // once when it is destroyed.
    UnregisterView(view);
    _viewConnections.emplace_back(&view, view.OnViewDestroyed.Add([this](View<T>& v) {
      if (R* typed = dynamic_cast<R*>(&v)) OnViewDestroyed(*typed);
    }));
  }
  void UnregisterView(R& view) {
    std::erase_if(_viewConnections, [&](const auto& entry) { return entry.first == &view; });
  }

 protected:
  virtual void OnViewDestroyed(R& view) { UnregisterView(view); }
  // model is the typed form of given (null when given is of another type).
  virtual bool FreeModel(const std::shared_ptr<T>& model, const std::shared_ptr<IModel>& given) = 0;
  virtual bool FreeUntypedView(IUpdatableView* view) = 0;

 private:
  std::vector<std::pair<R*, platform::Connection>> _viewConnections;
};

template <class T, class R>
class MonoController : public Controller<T, R>, public platform::di::IInjectable {
 public:
  platform::AssetRef<platform::Template> ViewTemplate;
  platform::Ref<platform::Transform> ViewParent;
  platform::Ref<R> InitialView;
  // World position where a view made from the template starts and where a freed view is parked.
  platform::Vec3 _pooledPosition{0};

  static void Describe(platform::serial::Fields<MonoController>& f) {
    f("ViewTemplate", &MonoController::ViewTemplate);
    f("ViewParent", &MonoController::ViewParent);
    f("InitialView", &MonoController::InitialView);
    f("_pooledPosition", &MonoController::_pooledPosition);
  }

  // Kept as a plain pointer and used when a view is made from the template, so the container has
  // to live at least that long.
  void Inject(platform::di::Container& container) override { _container = &container; }

  R* View() const { return _view.Get(); }

  void Initialize() override {
    if (R* initial = InitialView.Get()) _view.Reset(initial);
  }
  void Dispose() override {
    // Destroys the whole scene object of the kept view, also when that view was the InitialView
    // and not made here.
    if (R* view = _view.Get()) platform::Destroy(view->Owner());
    _view.Reset();
  }

  // Tries the kept view first, then the InitialView, then a new instance of the template. Later
  // calls return the same view, so showing a second model replaces the first. Null when there is
  // neither a view nor a template, or the template's object has no R.
  R* ProvideView() override {
    if (!_view.Get()) Initialize();
    if (R* view = _view.Get()) return view;
    if (!ViewTemplate) return nullptr;
    platform::SceneObject* obj = detail::InstantiateInjected(*ViewTemplate, ViewParent.Get(), _container);
    R* view = obj ? obj->GetComponent<R>() : nullptr;
    if (!view) return nullptr;
    // Placed before it is activated, so it does not become active at the template's own position.
    obj->GetTransform().SetPosition(_pooledPosition);
    obj->SetActive(true);
    _view.Reset(view);
    return view;
  }
  using Controller<T, R>::Show;
  R* Show(std::shared_ptr<T> model) override {
    R* view = Controller<T, R>::Show(std::move(model));
    // A subclass may override ProvideView and return a view from elsewhere; recording it here
    // makes View, Find and FreeView work on that one.
    if (view) _view.Reset(view);
    return view;
  }
  // The criteria is not asked: the one kept view is the answer whatever model it shows, so a
  // caller that cares has to check the model.
  R* Find(const std::function<bool(const T&)>&) override { return _view.Get(); }

  // Cleans the view, detaches and parks it; the controller keeps it for the next Show.
  bool FreeView(R* view) {
    // Nothing to free counts as done.
    if (!view) return true;
    view->Clean();
    platform::Transform& transform = view->Owner().GetTransform();
    transform.SetParent(nullptr, true);
    view->Owner().SetActive(false);
    transform.SetPosition(_pooledPosition);
    return true;
  }
  bool FreeView() { return FreeView(_view.Get()); }
  using Controller<T, R>::FreeView;

 protected:
  bool FreeModel(const std::shared_ptr<T>&, const std::shared_ptr<IModel>& given) override {
    R* view = _view.Get();
    // Frees the view just when it shows this very model object. A null model, or one that is not
    // on show, answers false and leaves the view alone.
    if (!view || !given || view->BaseModel() != given) return false;
    return FreeView(view);
  }
  bool FreeUntypedView(IUpdatableView* view) override {
    // A view of another type becomes null in the cast, which changes nothing and still answers
    // true.
    FreeView(dynamic_cast<R*>(view));
    return true;
  }

 private:
  platform::di::Container* _container = nullptr;
  platform::Ref<R> _view;
};

template <class T, class R>
class PooledController : public Controller<T, R> {
 public:
  platform::Ref<ObjectPool> Pool;

  static void Describe(platform::serial::Fields<PooledController>& f) { f("Pool", &PooledController::Pool); }

  void Initialize() override {
    // ProvideView and Find call this each time, so the flag keeps the pool from being initialized
    // again until Dispose clears it.
    if (_isInitialized) return;
    _isInitialized = true;
    // A pool assigned beforehand wins; otherwise the one on the controller's own scene object is
    // used.
    if (!Pool.Get()) Pool.Reset(this->Owner().template GetComponent<ObjectPool>());
    if (ObjectPool* pool = Pool.Get()) pool->Initialize();
  }
  void Dispose() override { _isInitialized = false; }

  R* ProvideView() override {
    Initialize();
    ObjectPool* pool = Pool.Get();
    platform::SceneObject* obj = pool ? pool->Provide() : nullptr;
    return obj ? obj->GetComponent<R>() : nullptr;
  }

  bool FreeView(R* view) {
    if (!view) return true;
    // Cleaned while it still belongs to the caller, before the pool may hand it out again. Without
    // a pool the view is cleaned all the same, but the answer is false.
    view->Clean();
    ObjectPool* pool = Pool.Get();
    return pool && pool->Free(&view->Owner());
  }
  using Controller<T, R>::FreeView;

  void FreeAll() {
    if (ObjectPool* pool = Pool.Get()) pool->FreeAll();
  }

  R* Find(const std::function<bool(const T&)>& criteria) override {
    Initialize();
    ObjectPool* pool = Pool.Get();
    if (!pool) return nullptr;
    for (ObjectPool::PoolElement& element : pool->pooledElements) {
      platform::SceneObject* obj = element.SceneObject.Get();
      // Objects lying unused in the pool are skipped, as are entries whose object is gone.
      if (!element.IsUsed || !obj) continue;
      R* view = obj->GetComponent<R>();
      // The criteria takes a reference, so a view without a model must not reach it. The first
      // match in pool order wins.
      if (view && view->Model && criteria(*view->Model)) return view;
    }
    return nullptr;
  }

 protected:
  bool FreeModel(const std::shared_ptr<T>& model, const std::shared_ptr<IModel>&) override {
    // Also the case of a model that is not a T: nothing here can show it, so it counts as freed. A
    // T that no pooled view shows answers false below.
    if (!model) return true;
    ObjectPool* pool = Pool.Get();
    if (!pool) return false;
    for (ObjectPool::PoolElement& element : pool->pooledElements) {
      platform::SceneObject* obj = element.SceneObject.Get();
      R* view = obj ? obj->GetComponent<R>() : nullptr;
      if (view && view->Model == model) return FreeView(view);
    }
    return false;
  }
  bool FreeUntypedView(IUpdatableView* view) override {
    if (!view) return true;
    return FreeView(dynamic_cast<R*>(view));
  }
  void OnViewDestroyed(R& view) override {
    Controller<T, R>::OnViewDestroyed(view);
    // The pool has to forget the object as well, or its list would keep an entry for a destroyed
    // view.
    if (ObjectPool* pool = Pool.Get()) pool->Unregister(&view.Owner());
  }

 private:
  bool _isInitialized = false;
};

}  // namespace framework
