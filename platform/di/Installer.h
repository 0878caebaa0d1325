#pragma once
// An installer adds a group of bindings; a context runs its installers in order, then
// initializes its services.
#include <functional>
#include <utility>

namespace platform::di {

class Container;

class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual void InstallBindings(Container& container) = 0;
};

// An installer from a function, for small contexts and tests.
class MethodInstaller final : public IInstaller {
 public:
  explicit MethodInstaller(std::function<void(Container&)> method) : _method(std::move(method)) {}
  void InstallBindings(Container& container) override { _method(container); }

 private:
  std::function<void(Container&)> _method;
};

}  // namespace platform::di
