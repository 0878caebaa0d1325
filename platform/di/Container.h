#pragma once
// The dependency-injection container. No reflection: a type says how it is built.
//
//   struct Foo : IFoo, IBar {
//     using Dependencies = di::Deps<ILog, IClock>;   // Foo(shared_ptr<ILog>, shared_ptr<IClock>)
//     using Interfaces = std::tuple<IFoo, IBar>;     // for BindInterfacesTo<Foo>()
//     ...
//   };
// A type is built, in this order of preference, by
//   static std::shared_ptr<T> Create(di::Container&, Args...)  when it declares one,
//   T(std::shared_ptr<D>..., Args...)                          when it names Dependencies,
//   T(Args...)                                                 otherwise;
// then, when it is IInjectable, Inject(container) is called on it (objects made by
// FromMethod or given by FromInstance are left as they are).
//
//   c.Bind<IFoo>().To<Foo>().AsSingle();
//   c.BindInterfacesAndSelfTo<Foo>().AsSingle().NonLazy();
//   c.Bind<Settings>().FromInstance(settings);
//   c.Bind<IStore>().WithId("save").FromMethod([](di::Container& c) { return ...; }).AsCached();
//   c.BindFactory<Enemy, int>();   // c.Resolve<di::Factory<Enemy, int>>()->Create(3)
//
// A binding is added when its statement ends (the Binder's destructor), so misuse such as
// a second binding of the same contract throws on that statement.
// Scopes: AsTransient (the default) makes one object per resolve. AsSingle on a type the
// container builds is one object per concrete type and id in this container, shared by
// every contract and statement that binds it; AsSingle with FromMethod, and AsCached, are
// one object per statement. FromInstance is always one object.
// One contract and id may be bound once per container, or several times when every one of
// those bindings is Multi(); Resolve then refuses to choose and ResolveAll returns them.
// Resolve looks in this container first, then its parents; an object is built by the
// container that holds its binding, from that container's bindings.
// Containers are used from one thread; a parent outlives its children.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/di/Errors.h"
#include "platform/di/Factory.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/di/TypeName.h"

namespace platform::di {

class Container;

// Constructor dependencies of a type: `using Dependencies = di::Deps<IBar, IBaz>;`.
// They are resolved left to right.
template <class... Ts>
struct Deps {};

namespace detail {

template <class T, class... Args>
concept HasCreate = requires(Container& container, Args&&... args) {
  { T::Create(container, std::forward<Args>(args)...) } -> std::convertible_to<std::shared_ptr<T>>;
};

template <class T>
concept HasDependencies = requires { typename T::Dependencies; };

template <class T>
concept HasInterfaces = requires { typename T::Interfaces; };

template <class T>
concept Buildable = !std::is_abstract_v<T> &&
                    (HasCreate<T> || HasDependencies<T> || std::is_default_constructible_v<T>);

// A single whose declared type has a lifecycle hook is made at Initialize even when lazy,
// since its hooks are owed to it.
template <class T>
inline constexpr bool HAS_LIFECYCLE =
    std::is_base_of_v<IInitializable, T> || std::is_base_of_v<ITickable, T> ||
    std::is_base_of_v<ILateTickable, T> || std::is_base_of_v<IDisposable, T>;

struct Hooks {
  IInjectable* injectable = nullptr;
  IInitializable* initializable = nullptr;
  ITickable* tickable = nullptr;
  ILateTickable* lateTickable = nullptr;
  IDisposable* disposable = nullptr;
};

// Objects travel type-erased as pointers to the type the binding made (R); a caster turns
// one into a pointer to a contract's subobject.
using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);
using HookFinder = Hooks (*)(void*);
using Maker = std::function<std::shared_ptr<void>(Container&)>;

template <class Contract, class R>
std::shared_ptr<void> UpCast(const std::shared_ptr<void>& object) {
  return std::shared_ptr<Contract>(std::static_pointer_cast<R>(object));
}

template <class R>
Hooks FindHooks(void* object) {
  Hooks hooks;
  if constexpr (std::is_polymorphic_v<R>) {
    R* typed = static_cast<R*>(object);
    hooks.injectable = dynamic_cast<IInjectable*>(typed);
    hooks.initializable = dynamic_cast<IInitializable*>(typed);
    hooks.tickable = dynamic_cast<ITickable*>(typed);
    hooks.lateTickable = dynamic_cast<ILateTickable*>(typed);
    hooks.disposable = dynamic_cast<IDisposable*>(typed);
  }
  return hooks;
}

template <class R>
const void* MostDerived(R* object) {
  if constexpr (std::is_polymorphic_v<R>) {
    return dynamic_cast<const void*>(object);
  } else {
    return object;
  }
}

enum class Scope : uint8_t { Transient, Single, Cached };
enum class Source : uint8_t { None, Type, Method, Instance };

struct Contract {
  std::type_index type;
  Caster cast = nullptr;
};

// What one binding statement said, handed to the container when the statement ends.
struct Statement {
  std::vector<Contract> contracts;
  std::string id;
  Source source = Source::None;
  bool sourceGiven = false;
  std::optional<Scope> scope;
  Scope defaultScope = Scope::Transient;
  std::type_index made = typeid(void);
  Maker make;
  HookFinder findHooks = nullptr;
  bool madeHasLifecycle = false;
  std::shared_ptr<void> instance;
  const void* instanceKey = nullptr;
  bool nonLazy = false;
  bool multi = false;
};

// Makes and keeps the object of one or more bindings.
struct Provider {
  std::type_index made = typeid(void);
  std::string id;  // of the first binding, for messages
  Scope scope = Scope::Transient;
  Maker make;
  HookFinder findHooks = nullptr;
  bool injectOnCreate = false;
  bool eager = false;
  bool nonLazy = false;
  bool activated = false;
  std::shared_ptr<void> instance;
  Hooks hooks;
};

struct Binding {
  std::string id;
  Caster cast = nullptr;
  Provider* provider = nullptr;
  bool multi = false;
  // The shared instance as this binding's statement gave it, when it named another type
  // than the provider's (the same object given as two of its interfaces): cast is for it.
  std::shared_ptr<void> instance;
};

template <class T, class... Args>
std::shared_ptr<T> Construct(Container& container, Args&&... args);

}  // namespace detail

// The fluent half of a binding statement; see the top of this file.
template <class... Contracts>
class Binder {
  static_assert(sizeof...(Contracts) > 0, "bind at least one contract");

 public:
  explicit Binder(Container& container);
  Binder(Binder&& other) noexcept;
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;
  Binder& operator=(Binder&&) = delete;
  // Adds the binding. Throws on misuse, except while another exception unwinds.
  ~Binder() noexcept(false);

  template <class C>
  Binder& To();
  template <class R>
  Binder& FromInstance(std::shared_ptr<R> instance);
  // Not owned: the object must outlive the container.
  template <class R>
  Binder& FromInstance(R* instance);
  // method: (Container&) -> std::shared_ptr<R>, called with the container holding the binding.
  template <class F>
  Binder& FromMethod(F method);
  Binder& WithId(std::string id);
  Binder& AsSingle() { return SetScope(detail::Scope::Single); }
  Binder& AsCached() { return SetScope(detail::Scope::Cached); }
  Binder& AsTransient() { return SetScope(detail::Scope::Transient); }
  // Made when the container initializes (or at once when it already has).
  Binder& NonLazy();
  // Allows further bindings of the same contracts and id, each of them Multi().
  Binder& Multi();

 private:
  friend class Container;

  template <class R>
  void SetSource(detail::Source source, bool given);
  Binder& SetScope(detail::Scope scope);
  std::string Described() const;

  Container* _container;
  detail::Statement _statement;
  int _uncaught;
};

class Container {
 public:
  explicit Container(Container* parent = nullptr);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* Parent() const { return _parent; }
  size_t ChildCount() const { return _children; }

  // Binding.
  template <class... Contracts>
  Binder<Contracts...> Bind() {
    return Binder<Contracts...>(*this);
  }
  // Binds C under the listed interfaces, or under C::Interfaces when none are listed.
  template <class C, class... Listed>
  auto BindInterfacesTo();
  // The same, and under C itself.
  template <class C, class... Listed>
  auto BindInterfacesAndSelfTo();
  template <class T, class... Args>
  Binder<Factory<T, Args...>> BindFactory();

  // Resolving. Resolve throws ResolveError when nothing is bound here or in a parent;
  // TryResolve answers nullptr then (a failure while building still throws).
  template <class T>
  std::shared_ptr<T> Resolve() {
    return ResolveId<T>({});
  }
  template <class T>
  std::shared_ptr<T> ResolveId(std::string_view id) {
    return std::static_pointer_cast<T>(ResolveErased(typeid(T), id, true));
  }
  template <class T>
  std::shared_ptr<T> TryResolve() {
    return TryResolveId<T>({});
  }
  template <class T>
  std::shared_ptr<T> TryResolveId(std::string_view id) {
    return std::static_pointer_cast<T>(ResolveErased(typeid(T), id, false));
  }
  // Every binding of T whatever its id: this container's in binding order, then the parents'.
  template <class T>
  std::vector<std::shared_ptr<T>> ResolveAll();
  template <class T>
  bool HasBinding(std::string_view id = {}) const {
    return HasBindingErased(typeid(T), id);
  }

  // Builds an unbound T the way a bound type is built (see the top of this file).
  template <class T, class... Args>
  std::shared_ptr<T> Instantiate(Args&&... args);
  void Inject(IInjectable& target) { target.Inject(*this); }
  // Injects object when it is IInjectable; answers whether it was.
  template <class T>
  bool TryInject(T& object);

  // Lifecycle: Install (any number of times), Initialize once, Tick/LateTick each frame,
  // Dispose once (the destructor disposes when it was not done).
  void Install(IInstaller& installer);
  void Install(std::span<IInstaller* const> installers);
  void Install(std::initializer_list<IInstaller*> installers) {
    Install(std::span<IInstaller* const>(installers.begin(), installers.size()));
  }
  void Initialize();
  void Tick();
  void LateTick();
  void Dispose();
  bool IsInstalling() const { return _installing; }
  bool IsInitialized() const { return _initialized; }
  bool IsDisposed() const { return _disposed; }

 private:
  template <class...>
  friend class Binder;

  void Commit(detail::Statement&& statement);
  std::shared_ptr<void> ResolveErased(std::type_index type, std::string_view id, bool required);
  std::vector<std::shared_ptr<void>> ResolveAllErased(std::type_index type);
  bool HasBindingErased(std::type_index type, std::string_view id) const;
  std::shared_ptr<void> Provide(std::type_index contract, detail::Binding& binding);
  std::shared_ptr<void> Create(std::type_index contract, std::string_view id, detail::Provider& provider);
  void Forget(detail::Provider& provider);
  void Activate(detail::Provider& provider);

  Container* _parent;
  size_t _children = 0;
  std::unordered_map<std::type_index, std::vector<detail::Binding>> _bindings;
  std::vector<std::unique_ptr<detail::Provider>> _providers;  // binding order
  std::map<std::pair<std::type_index, std::string>, detail::Provider*> _singlesByType;  // and id
  std::unordered_map<const void*, detail::Provider*> _singlesByInstance;
  std::vector<detail::Provider*> _created;  // creation order
  std::vector<ITickable*> _tickables;
  std::vector<ILateTickable*> _lateTickables;
  bool _installing = false;
  bool _initialized = false;
  bool _disposed = false;
};

// ---------------------------------------------------------------------------------------
// Templates.

namespace detail {

template <class T, class... Ds, class... Args>
std::shared_ptr<T> ConstructWith(Container& container, Deps<Ds...>, Args&&... args) {
  // A braced list runs left to right, so dependencies are made in the order listed.
  std::tuple<std::shared_ptr<Ds>...> deps{container.Resolve<Ds>()...};
  return std::apply(
      [&](auto&... dep) { return std::make_shared<T>(std::move(dep)..., std::forward<Args>(args)...); },
      deps);
}

template <class T, class... Args>
std::shared_ptr<T> Construct(Container& container, Args&&... args) {
  if constexpr (HasCreate<T, Args...>) {
    return T::Create(container, std::forward<Args>(args)...);
  } else if constexpr (HasDependencies<T>) {
    return ConstructWith<T>(container, typename T::Dependencies{}, std::forward<Args>(args)...);
  } else {
    static_assert(std::is_constructible_v<T, Args...>,
                  "the type needs a matching constructor, a Dependencies alias or a static Create");
    return std::make_shared<T>(std::forward<Args>(args)...);
  }
}

template <class Tuple>
struct TupleBinder;

template <class... Interfaces>
struct TupleBinder<std::tuple<Interfaces...>> {
  template <class C, class... Self>
  static Binder<Self..., Interfaces...> Bind(Container& container) {
    Binder<Self..., Interfaces...> binder(container);
    binder.template To<C>();
    return binder;
  }
};

}  // namespace detail

template <class... Contracts>
Binder<Contracts...>::Binder(Container& container)
    : _container(&container), _uncaught(std::uncaught_exceptions()) {
  _statement.contracts = {detail::Contract{std::type_index(typeid(Contracts))}...};
  if constexpr (sizeof...(Contracts) == 1) {
    using Self = std::tuple_element_t<0, std::tuple<Contracts...>>;
    if constexpr (detail::Buildable<Self>) {
      SetSource<Self>(detail::Source::Type, false);
      _statement.make = [](Container& owner) -> std::shared_ptr<void> {
        return detail::Construct<Self>(owner);
      };
    }
  }
}

template <class... Contracts>
Binder<Contracts...>::Binder(Binder&& other) noexcept
    : _container(std::exchange(other._container, nullptr)),
      _statement(std::move(other._statement)),
      _uncaught(other._uncaught) {}

template <class... Contracts>
Binder<Contracts...>::~Binder() noexcept(false) {
  if (_container != nullptr && std::uncaught_exceptions() == _uncaught) {
    _container->Commit(std::move(_statement));
  }
}

template <class... Contracts>
template <class R>
void Binder<Contracts...>::SetSource(detail::Source source, bool given) {
  static_assert((std::is_convertible_v<R*, Contracts*> && ...),
                "the bound type must derive publicly from every contract");
  if (_statement.sourceGiven) {
    throw MisuseError("di: " + Described() + " was given a second source");
  }
  size_t index = 0;
  ((_statement.contracts[index++].cast = &detail::UpCast<Contracts, R>), ...);
  _statement.source = source;
  _statement.sourceGiven = given;
  _statement.made = typeid(R);
  _statement.findHooks = &detail::FindHooks<R>;
  _statement.madeHasLifecycle = detail::HAS_LIFECYCLE<R>;
  _statement.instance.reset();
  _statement.instanceKey = nullptr;
}

template <class... Contracts>
template <class C>
Binder<Contracts...>& Binder<Contracts...>::To() {
  static_assert(detail::Buildable<C>,
                "To<C>() needs C concrete, with a default constructor, a Dependencies alias or a "
                "static Create(di::Container&)");
  SetSource<C>(detail::Source::Type, true);
  _statement.make = [](Container& owner) -> std::shared_ptr<void> { return detail::Construct<C>(owner); };
  return *this;
}

template <class... Contracts>
template <class R>
Binder<Contracts...>& Binder<Contracts...>::FromInstance(std::shared_ptr<R> instance) {
  if (!instance) throw MisuseError("di: " + Described() + " bound to a null instance");
  SetSource<R>(detail::Source::Instance, true);
  _statement.make = nullptr;
  _statement.instanceKey = detail::MostDerived(instance.get());
  _statement.instance = std::move(instance);
  return *this;
}

template <class... Contracts>
template <class R>
Binder<Contracts...>& Binder<Contracts...>::FromInstance(R* instance) {
  // Aliasing an empty owner: a non-null pointer that owns nothing.
  return FromInstance(std::shared_ptr<R>(std::shared_ptr<R>(), instance));
}

template <class... Contracts>
template <class F>
Binder<Contracts...>& Binder<Contracts...>::FromMethod(F method) {
  using Result = std::invoke_result_t<F&, Container&>;
  static_assert(requires { typename Result::element_type; } &&
                    std::is_same_v<Result, std::shared_ptr<typename Result::element_type>>,
                "FromMethod needs a method (di::Container&) -> std::shared_ptr<R>");
  using R = typename Result::element_type;
  SetSource<R>(detail::Source::Method, true);
  _statement.make = [method = std::move(method)](Container& owner) mutable -> std::shared_ptr<void> {
    return method(owner);
  };
  return *this;
}

template <class... Contracts>
Binder<Contracts...>& Binder<Contracts...>::WithId(std::string id) {
  _statement.id = std::move(id);
  return *this;
}

template <class... Contracts>
Binder<Contracts...>& Binder<Contracts...>::SetScope(detail::Scope scope) {
  if (_statement.scope) throw MisuseError("di: " + Described() + " was given a second scope");
  _statement.scope = scope;
  return *this;
}

template <class... Contracts>
Binder<Contracts...>& Binder<Contracts...>::NonLazy() {
  _statement.nonLazy = true;
  return *this;
}

template <class... Contracts>
Binder<Contracts...>& Binder<Contracts...>::Multi() {
  _statement.multi = true;
  return *this;
}

template <class... Contracts>
std::string Binder<Contracts...>::Described() const {
  std::string text;
  ((text += (text.empty() ? "" : ", ") + TypeName<Contracts>()), ...);
  return "the binding of " + text;
}

template <class C, class... Listed>
auto Container::BindInterfacesTo() {
  if constexpr (sizeof...(Listed) > 0) {
    return detail::TupleBinder<std::tuple<Listed...>>::template Bind<C>(*this);
  } else {
    static_assert(detail::HasInterfaces<C>,
                  "list the interfaces, or declare `using Interfaces = std::tuple<...>` in the type");
    return detail::TupleBinder<typename C::Interfaces>::template Bind<C>(*this);
  }
}

template <class C, class... Listed>
auto Container::BindInterfacesAndSelfTo() {
  if constexpr (sizeof...(Listed) > 0) {
    return detail::TupleBinder<std::tuple<Listed...>>::template Bind<C, C>(*this);
  } else {
    static_assert(detail::HasInterfaces<C>,
                  "list the interfaces, or declare `using Interfaces = std::tuple<...>` in the type");
    return detail::TupleBinder<typename C::Interfaces>::template Bind<C, C>(*this);
  }
}

template <class T, class... Args>
Binder<Factory<T, Args...>> Container::BindFactory() {
  Binder<Factory<T, Args...>> binder(*this);
  binder.FromMethod([](Container& owner) {
    return std::make_shared<Factory<T, Args...>>(
        [&owner](Args... args) { return owner.template Instantiate<T>(std::forward<Args>(args)...); });
  });
  binder._statement.defaultScope = detail::Scope::Cached;
  return binder;
}

template <class T>
std::vector<std::shared_ptr<T>> Container::ResolveAll() {
  std::vector<std::shared_ptr<void>> erased = ResolveAllErased(typeid(T));
  std::vector<std::shared_ptr<T>> all;
  all.reserve(erased.size());
  for (std::shared_ptr<void>& object : erased) all.push_back(std::static_pointer_cast<T>(std::move(object)));
  return all;
}

template <class T, class... Args>
std::shared_ptr<T> Container::Instantiate(Args&&... args) {
  std::shared_ptr<T> object = detail::Construct<T>(*this, std::forward<Args>(args)...);
  if (object) TryInject(*object);
  return object;
}

template <class T>
bool Container::TryInject(T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (auto* injectable = dynamic_cast<IInjectable*>(&object)) {
      Inject(*injectable);
      return true;
    }
  }
  return false;
}

}  // namespace platform::di
