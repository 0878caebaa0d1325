#pragma once
// Factory<T, Args...>: makes a new T per Create call. Bound with Container::BindFactory,
// which builds each T the way the container builds a bound type (its Dependencies
// resolved first, then the arguments; Inject called when it is IInjectable). Products
// belong to the caller: no lifecycle hooks. A factory must not outlive its container.
#include <functional>
#include <memory>
#include <utility>

namespace platform::di {

template <class T, class... Args>
class Factory {
 public:
  using Method = std::function<std::shared_ptr<T>(Args...)>;

  explicit Factory(Method method) : _method(std::move(method)) {}

  std::shared_ptr<T> Create(Args... args) const { return _method(std::forward<Args>(args)...); }

 private:
  Method _method;
};

}  // namespace platform::di
