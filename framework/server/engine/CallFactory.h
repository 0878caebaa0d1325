#pragma once
// The registry of call classes: a service asks CallFactory::Create<CallX>() for a fresh,
// fully wired call. Each call class's creator is bound in the container (single,
// non-lazy) and registers itself with the factory when the container injects it.
//
//   container.Bind<CallFactory>().AsSingle().NonLazy();
//   container.Bind<CallEcho::Factory>().AsSingle().NonLazy();
//   auto echo = container.Resolve<CallFactory>()->Create<CallEcho>();
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "framework/server/engine/CallBase.h"
#include "platform/core/Errors.h"
#include "platform/di/Container.h"
#include "platform/di/TypeName.h"

namespace framework {

class ICallCreator {
 public:
  virtual ~ICallCreator() = default;
  virtual std::shared_ptr<CallBase> CreateCall() = 0;
};

class CallFactory {
 public:
  // Replaces a creator already registered for the type, with an error line unless
  // ignoreOverwrite.
  void Add(std::type_index type, std::shared_ptr<ICallCreator> creator, bool ignoreOverwrite);

  // A new call of type K, or null (with an error line) when K is not registered.
  template <class K>
  std::shared_ptr<K> Create() {
    auto it = factories.find(typeid(K));
    if (it == factories.end()) {
      LogMissing(platform::di::TypeName<K>());
      return nullptr;
    }
    std::shared_ptr<CallBase> call = it->second->CreateCall();
    auto typed = std::dynamic_pointer_cast<K>(call);
    if (call && !typed)
      throw platform::MisuseError("CallFactory: the creator of " + platform::di::TypeName<K>() + " made another type");
    return typed;
  }

  std::unordered_map<std::type_index, std::shared_ptr<ICallCreator>> factories;

 private:
  static void LogMissing(const std::string& typeName);
};

// Creates T through the container that holds the creator: services injected, then T's
// injection hook.
template <class T>
class CallCreator : public ICallCreator,
                    public platform::di::IInjectable,
                    public std::enable_shared_from_this<CallCreator<T>> {
 public:
  void Inject(platform::di::Container& container) override {
    _container = &container;  // the creator lives in this container
    container.Resolve<CallFactory>()->Add(typeid(T), this->shared_from_this(), false);
  }
  std::shared_ptr<CallBase> CreateCall() override {
    if (!_container) throw platform::MisuseError("CallCreator of " + platform::di::TypeName<T>() + " was not injected");
    return _container->template Instantiate<T>();
  }

 private:
  platform::di::Container* _container = nullptr;
};

// Stands in the registry under Registered and creates Replacement in its place, so a host
// can replace a call class by a subclass of its own.
template <class Registered, class Replacement>
class CallFactoryOverwrite : public ICallCreator,
                             public platform::di::IInjectable,
                             public std::enable_shared_from_this<CallFactoryOverwrite<Registered, Replacement>> {
  static_assert(std::is_base_of_v<Registered, Replacement>, "the replacement must derive from the registered call");

 public:
  void Inject(platform::di::Container& container) override {
    _container = &container;
    container.Resolve<CallFactory>()->Add(typeid(Registered), this->shared_from_this(), true);
  }
  std::shared_ptr<CallBase> CreateCall() override {
    if (!_container) throw platform::MisuseError("CallFactoryOverwrite was not injected");
    return _container->template Instantiate<Replacement>();
  }

 private:
  platform::di::Container* _container = nullptr;
};

}  // namespace framework
