#pragma once
// Base of the UI components: the notifications the rect transforms send, and a rect
// transform on the object (one takes the place of a plain transform when the component
// is created).
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"  // the component lookups of Component

namespace platform::ui {

class RectTransform;

class UIBehaviour : public Component {
 public:
  // The object's rect transform; nullptr while the object has a plain transform.
  RectTransform* GetRectTransform() const;
  bool IsActive() const { return IsActiveAndEnabled(); }

 protected:
  friend class RectTransform;

  // Adds the rect transform when the component wants one; a component that overrides
  // OnCreated calls this version first.
  void OnCreated() override;
  virtual bool NeedsRectTransform() const { return true; }

  // The object's rect changed size (not sent for moves).
  virtual void OnRectTransformDimensionsChange() {}
  // The object got a new parent.
  virtual void OnTransformParentChanged() {}
  // A rect child was attached to or taken from the object.
  virtual void OnTransformChildrenChanged() {}
};

}  // namespace platform::ui
