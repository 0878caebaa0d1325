#pragma once
// A widget that owns a pool of child widgets and the list of those it spawned: one
// widget per model, initialised, subscribed and given its model; despawned, refreshed
// and ticked in spawn order. WidgetPool<WIDGET> spawns a count of widgets whose models
// are their indices; WidgetPool<WIDGET, MODEL, LISTENER> hands one listener to every
// widget it spawns from then on.
//
// The template is an asset ("UI/Widgets/PageDot"); elements of it already under the
// container are adopted.
#include <memory>
#include <string>
#include <vector>

#include "modules/ui/BaseWidget.h"
#include "modules/ui/Pool.h"
#include "modules/ui/PooledWidget.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace modules::ui {

template <class WIDGET, class... PARAMS>
class WidgetPool;

template <class WIDGET, class MODEL>
class WidgetPool<WIDGET, MODEL> : public BaseWidget<>, public platform::di::IInjectable {
  static_assert(std::is_base_of_v<IPooledWidget<MODEL>, WIDGET> && std::is_base_of_v<platform::Component, WIDGET>,
                "a pooled widget is a component and an IPooledWidget of the pool's model");

 public:
  platform::AssetRef<platform::Template> _template;
  platform::Ref<platform::Transform> _container;  // the pool's own transform unless set
  int _initialSize = 3;

  static void Describe(platform::serial::Fields<WidgetPool>& f) {
    f("_template", &WidgetPool::_template)("_container", &WidgetPool::_container)(
        "_initialSize", &WidgetPool::_initialSize);
  }
  void Inject(platform::di::Container& container) override { _diContainer = &container; }

  // The widgets spawned and not despawned, in spawn order.
  const std::vector<platform::Ref<WIDGET>>& Widgets() const { return _widgets; }
  size_t PoolSize() const { return _pool ? _pool->Size() : 0; }

  WIDGET* SpawnWidget(MODEL model) {
    WIDGET* widget = RequirePool("SpawnWidget").Spawn();
    if (!widget) return nullptr;
    widget->Initialize();
    widget->SubscribeToEvents();
    widget->SetData(std::move(model));
    _widgets.emplace_back(widget);
    SpawnWidgetInternal(*widget);
    return widget;
  }
  // Adds one widget per model to those spawned; none logs an error and spawns nothing.
  void SpawnWidgets(const std::vector<MODEL>* models) {
    _hasModels = models != nullptr;
    if (!models) {
      platform::Log::Error("#BATCHED WIDGETS POOL# Can't spawn widgets, models list is null!");
      return;
    }
    _models.assign(models->begin(), models->end());
    for (const MODEL& model : _models) SpawnWidget(model);
    SpawnWidgetsInternal();
  }
  void SpawnWidgets(const std::vector<MODEL>& models) { SpawnWidgets(&models); }
  void DespawnWidget(WIDGET& widget) {
    widget.Dispose();
    RequirePool("DespawnWidget").Despawn(&widget);
    for (auto it = _widgets.begin(); it != _widgets.end(); ++it)
      if (it->Get() == &widget) {
        _widgets.erase(it);
        break;
      }
  }
  void DespawnWidgets() {
    Pool<WIDGET>& pool = RequirePool("DespawnWidgets");
    for (const platform::Ref<WIDGET>& ref : _widgets)
      if (WIDGET* widget = ref.Get()) {
        widget->Dispose();
        pool.Despawn(widget);
      }
    _widgets.clear();
    DespawnWidgetsInternal();
  }
  void RefreshWidgets() {
    for (const platform::Ref<WIDGET>& ref : _widgets)
      if (WIDGET* widget = ref.Get()) widget->Refresh();
  }

  // The editor's reset: the pool's own transform as the container.
  virtual void Reset() { _container.Reset(&GetTransform()); }

 protected:
  void OnCreated() override {
    if (!_container.IsSet()) Reset();
  }
  void InitializeInternal() override {
    platform::Transform* container = _container.Get();
    if (!container) container = &GetTransform();
    _pool = std::make_unique<Pool<WIDGET>>(_template.asset, *container, _initialSize, _diContainer);
    _widgets.clear();
    _widgets.reserve(static_cast<size_t>(std::max(0, _initialSize)));
  }
  void DisposeInternal() override {
    if (!_pool) return;
    DespawnWidgets();
    _pool->Dispose();
    _pool.reset();
  }
  void TickInternal(float deltaTime) override {
    for (const platform::Ref<WIDGET>& ref : _widgets)
      if (WIDGET* widget = ref.Get()) widget->Tick(deltaTime);
  }
  virtual void SpawnWidgetsInternal() {}
  virtual void DespawnWidgetsInternal() {}
  virtual void SpawnWidgetInternal(WIDGET& /*spawnedWidget*/) {}

  const std::vector<MODEL>* Models() const { return _hasModels ? &_models : nullptr; }

 private:
  Pool<WIDGET>& RequirePool(const char* operation) {
    if (!_pool) throw platform::MisuseError(std::string("WidgetPool.") + operation + " on '" + Owner().Name() +
                                            "' before Initialize");
    return *_pool;
  }

  platform::di::Container* _diContainer = nullptr;  // the scene's container, which outlives its components
  std::unique_ptr<Pool<WIDGET>> _pool;
  std::vector<platform::Ref<WIDGET>> _widgets;
  std::vector<MODEL> _models;
  bool _hasModels = false;
};

template <class WIDGET>
class WidgetPool<WIDGET> : public WidgetPool<WIDGET, int> {
 public:
  using WidgetPool<WIDGET, int>::SpawnWidgets;
  // Models 0, 1, ..., widgetsAmount - 1.
  void SpawnWidgets(int widgetsAmount) {
    _indices.clear();
    for (int i = 0; i < widgetsAmount; ++i) _indices.push_back(i);
    SpawnWidgets(&_indices);
  }

 private:
  std::vector<int> _indices;
};

template <class WIDGET, class MODEL, class LISTENER>
class WidgetPool<WIDGET, MODEL, LISTENER> : public WidgetPool<WIDGET, MODEL> {
  static_assert(std::is_base_of_v<IPooledWidget<MODEL, LISTENER>, WIDGET>,
                "a pooled widget with a listener is an IPooledWidget<MODEL, LISTENER>");

 public:
  // Reaches the widgets spawned from now on.
  void SetListener(LISTENER listener) { _listener = std::move(listener); }

 protected:
  void SpawnWidgetInternal(WIDGET& widget) override {
    WidgetPool<WIDGET, MODEL>::SpawnWidgetInternal(widget);
    widget.SetListener(_listener);
  }

  LISTENER _listener{};
};

}  // namespace modules::ui
