#pragma once
// A scene component that shows one model of type T. A concrete view draws the model in
// Show; UpdateView activates the object, keeps the model and calls Show.
#include <memory>

#include "framework/kernel/mvc/MvcInterfaces.h"
#include "platform/core/ListenerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace framework {

template <class T>
class View : public platform::Component, public IUpdatableView {
 public:
  std::shared_ptr<T> Model;  // null while the view is clean
  // Raised by concrete views that go away on their own; their controller then forgets them.
  platform::ListenerList<View&> OnViewDestroyed;

  std::shared_ptr<IModel> BaseModel() const final { return Model; }
  void SetBaseModel(std::shared_ptr<IModel> model) final { Model = std::dynamic_pointer_cast<T>(model); }
  platform::SceneObject* SceneObject() final { return &Owner(); }

  void UpdateView(std::shared_ptr<IModel> model) final { UpdateView(std::dynamic_pointer_cast<T>(model)); }
  void UpdateView(std::shared_ptr<T> model) {
    Owner().SetActive(true);
    Model = model;
    Show(std::move(model));
  }
  void Clean() override { Model.reset(); }

 protected:
  virtual void Show(std::shared_ptr<T> model) = 0;
};

}  // namespace framework
