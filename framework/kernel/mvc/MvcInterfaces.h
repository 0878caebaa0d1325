#pragma once
// The framework's model-view-controller vocabulary: a model is any record with an id
// (IModel), a view is a scene component that shows one model, a controller hands out views
// for models and takes them back. Views and models are matched by object identity.
#include <memory>

#include "framework/kernel/collections/IModel.h"

namespace platform {
class SceneObject;
}

namespace framework {

class IModelRelated {
 public:
  virtual ~IModelRelated() = default;
  virtual std::shared_ptr<IModel> BaseModel() const = 0;
  // A model of another type than the view's stores null.
  virtual void SetBaseModel(std::shared_ptr<IModel> model) = 0;
};

class IObjectRelated {
 public:
  virtual ~IObjectRelated() = default;
  virtual platform::SceneObject* SceneObject() = 0;
};

class IUpdatableView : public virtual IObjectRelated, public virtual IModelRelated {
 public:
  // Activates the view's object, keeps the model and draws it.
  virtual void UpdateView(std::shared_ptr<IModel> model) = 0;
  // Forgets the model.
  virtual void Clean() = 0;
};

class IController {
 public:
  virtual ~IController() = default;
  virtual IUpdatableView* Show(std::shared_ptr<IModel> model) = 0;
  virtual bool FreeView(const std::shared_ptr<IModel>& model) = 0;
  virtual bool FreeView(IUpdatableView* view) = 0;
};

}  // namespace framework
