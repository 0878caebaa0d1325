#pragma once
// Widgets a WidgetPool can hold: IPooledWidget is the life cycle the pool drives,
// PooledWidget<MODEL> (and <MODEL, LISTENER>) a widget base that offers it.
#include "modules/ui/BaseWidget.h"
#include "modules/ui/Pool.h"

namespace modules::ui {

template <class MODEL, class... LISTENER>
class IPooledWidget;

template <class MODEL>
class IPooledWidget<MODEL> : public IPoolElement {
 public:
  virtual const MODEL& Model() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void SubscribeToEvents() = 0;
  virtual void UnSubscribeToEvents() = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void SetData(MODEL model) = 0;
  virtual void Refresh() = 0;
};

template <class MODEL, class LISTENER>
class IPooledWidget<MODEL, LISTENER> : public IPooledWidget<MODEL> {
 public:
  virtual void SetListener(LISTENER listener) = 0;
};

namespace detail {
// The pooled face of a widget base, forwarding to its life cycle.
template <class Base, class Face, class MODEL>
class PooledFace : public Base, public Face {
 public:
  platform::SceneObject& SceneObject() const final { return this->Owner(); }
  const MODEL& Model() const final { return Base::Model(); }
  void Initialize() final { BaseWidget<>::Initialize(); }
  void Dispose() final { BaseWidget<>::Dispose(); }
  void SubscribeToEvents() final { BaseWidget<>::SubscribeToEvents(); }
  void UnSubscribeToEvents() final { BaseWidget<>::UnSubscribeToEvents(); }
  void Tick(float deltaTime) final { BaseWidget<>::Tick(deltaTime); }
  void SetData(MODEL model) final { Base::SetData(std::move(model)); }
  void Refresh() final { Base::Refresh(); }
};
}  // namespace detail

template <class MODEL, class... LISTENER>
class PooledWidget;

template <class MODEL>
class PooledWidget<MODEL> : public detail::PooledFace<BaseWidget<MODEL>, IPooledWidget<MODEL>, MODEL> {};

template <class MODEL, class LISTENER>
class PooledWidget<MODEL, LISTENER>
    : public detail::PooledFace<BaseWidget<MODEL, LISTENER>, IPooledWidget<MODEL, LISTENER>, MODEL> {
 public:
  void SetListener(LISTENER listener) final { BaseWidget<MODEL, LISTENER>::SetListener(std::move(listener)); }
};

}  // namespace modules::ui
