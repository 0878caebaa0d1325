#pragma once
// An object that takes its dependencies after it exists: components of a scene or of an
// instantiated template, and objects the container builds itself (after construction).
namespace platform::di {

class Container;

class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void Inject(Container& container) = 0;
};

}  // namespace platform::di
