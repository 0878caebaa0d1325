/*
 * Maps contract types to providers and builds, keeps, starts and disposes the objects behind them.
 * Commit turns a statement into bindings on a new or shared provider; resolving searches from a
 * container up through its parents, and Create builds what is not there yet. Installers run first,
 * then Initialize builds the eager objects and activates them, Tick and LateTick drive the
 * activated ones, and Dispose ends them newest first. A per-thread stack of frames, common to all
 * containers, serves to detect cycles and to word the errors.
 */
#include "platform/di/Container.h"

#include "platform/core/Log.h"

namespace platform::di {
namespace {

// What is being built right now, innermost last; shared by every container of the thread
// because a child's resolve can build in its parent.
struct Frame {
  std::type_index contract;
  std::string id;
  // Compared by address to find a cycle, so two contracts served by one provider count as the same
  // object.
  const detail::Provider* provider;
};
thread_local std::vector<Frame> t_frames;

// Pops in the destructor, so a make or Inject that throws leaves the stack as it found it.
class FrameGuard {
 public:
  FrameGuard(std::type_index contract, std::string_view id, const detail::Provider* provider) {
    t_frames.push_back(Frame{contract, std::string(id), provider});
  }
  ~FrameGuard() { t_frames.pop_back(); }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

std::string Key(std::type_index type, std::string_view id) {
  std::string text = TypeName(type);
  if (id.empty()) {
    text += " (no id)";
  } else {
    text += " (id \"";
    text += id;
    text += "\")";
  }
  return text;
}

std::string Step(const Frame& frame) {
  std::string text = TypeName(frame.contract);
  if (!frame.id.empty()) {
    text += " \"";
    text += frame.id;
    text += '"';
  }
  // Names the made type only where it differs, so a contract IStore served by FileStore would read
  // "IStore [FileStore]".
  if (frame.provider->made != frame.contract) text += " [" + TypeName(frame.provider->made) + "]";
  return text;
}

// Starting at a later frame leaves out the steps that led to a cycle but are not part of it.
std::string Chain(size_t from) {
  std::string text;
  for (size_t i = from; i < t_frames.size(); ++i) {
    if (i > from) text += " -> ";
    text += Step(t_frames[i]);
  }
  return text;
}

// Begins with a comma because it is appended to a message; a resolve from outside any build adds
// nothing.
std::string NeededBy() { return t_frames.empty() ? std::string() : ", needed by " + Chain(0); }

std::string Contracts(const detail::Statement& statement) {
  std::string text;
  for (const detail::Contract& contract : statement.contracts) {
    if (!text.empty()) text += ", ";
    text += TypeName(contract.type);
  }
  return text;
}

}  // namespace

Container::Container(Container* parent) : _parent(parent) {
  // Counted only so that the destructor can report a parent that goes before its children.
  if (_parent != nullptr) ++_parent->_children;
}

Container::~Container() {
  if (!_disposed) {
    // Dispose rethrows a service's exception, which must not leave a destructor, so it is logged
    // instead.
    try {
      Dispose();
    } catch (const std::exception& error) {
      Log::Error(std::string("di: a service failed to dispose: ") + error.what());
    } catch (...) {
      Log::Error("di: a service failed to dispose");
    }
  }
  if (_children > 0) Log::Error("di: a container was destroyed before its child containers");
  if (_parent != nullptr) --_parent->_children;
}

// The checks all come before the first change, so a statement they refuse leaves the container as
// it was. An exception from the building or activation at the end comes after the bindings were
// added and does not remove them.
void Container::Commit(detail::Statement&& statement) {
  using detail::Scope;
  using detail::Source;
  if (_disposed) throw MisuseError("di: binding " + Contracts(statement) + " into a disposed container");
  if (statement.source == Source::None) {
    throw MisuseError("di: " + Contracts(statement) +
                      " is bound to nothing: add To<T>(), FromInstance or FromMethod");
  }
  const bool instance = statement.source == Source::Instance;
  if (instance && statement.scope == Scope::Transient) {
    throw MisuseError("di: " + Contracts(statement) + " is bound to an instance, which cannot be transient");
  }
  // An instance is single whatever the default says; otherwise a scope given in the statement wins
  // over the default.
  const Scope scope = instance ? Scope::Single : statement.scope.value_or(statement.defaultScope);
  if (statement.nonLazy && scope == Scope::Transient) {
    throw MisuseError("di: " + Contracts(statement) + " is NonLazy but transient; add AsSingle or AsCached");
  }
  // Looks at this container only. A child may bind a key its parent has, and its own binding is
  // then found first.
  for (const detail::Contract& contract : statement.contracts) {
    auto found = _bindings.find(contract.type);
    if (found == _bindings.end()) continue;
    for (const detail::Binding& binding : found->second) {
      // Both sides have to be Multi: a plain binding followed by a Multi one of the same id is
      // refused too.
      if (binding.id == statement.id && !(binding.multi && statement.multi)) {
        throw MisuseError("di: " + Key(contract.type, statement.id) +
                          " is already bound in this container; mark every binding of it Multi() to "
                          "bind it several times");
      }
    }
  }

  // A kept object flagged as having lifecycle hooks is built at Initialize without being asked
  // for. Left lazy, its hooks would wait until something resolved it.
  const bool eager = statement.nonLazy || (scope != Scope::Transient && statement.madeHasLifecycle);
  detail::Provider* provider = nullptr;
  // Two single statements with the same made type and id share one provider, so both contracts
  // lead to one object. Other kept scopes get a provider for each statement.
  if (statement.source == Source::Type && scope == Scope::Single) {
    auto found = _singlesByType.find({statement.made, statement.id});
    if (found != _singlesByType.end()) provider = found->second;
  } else if (instance) {
    auto found = _singlesByInstance.find(statement.instanceKey);
    if (found != _singlesByInstance.end()) provider = found->second;
  }
  if (provider != nullptr) {
    // Flags are only ever added: a later lazy statement does not undo an earlier NonLazy.
    provider->nonLazy = provider->nonLazy || statement.nonLazy;
    provider->eager = provider->eager || eager;
  } else {
    auto owned = std::make_unique<detail::Provider>();
    provider = owned.get();
    provider->made = statement.made;
    provider->id = statement.id;
    provider->scope = scope;
    provider->make = std::move(statement.make);
    provider->findHooks = statement.findHooks;
    // Objects from a method or given as instances do not get their Inject called by the container.
    provider->injectOnCreate = statement.source == Source::Type;
    provider->eager = eager;
    provider->nonLazy = statement.nonLazy;
    _providers.push_back(std::move(owned));
    if (statement.source == Source::Type && scope == Scope::Single) {
      _singlesByType[{statement.made, statement.id}] = provider;
    }
    if (instance) {
      _singlesByInstance[statement.instanceKey] = provider;
      provider->instance = std::move(statement.instance);
      provider->hooks = provider->findHooks(provider->instance.get());
      // A given instance counts as created at the moment it is bound, which sets its place in the
      // disposal order.
      _created.push_back(provider);
    }
  }
  // One object given as two of its types shares its provider (its hooks run once), but
  // each statement's casts start from the type that statement gave.
  std::shared_ptr<void> ownView;
  if (instance && provider->made != statement.made) ownView = statement.instance;
  for (const detail::Contract& contract : statement.contracts) {
    _bindings[contract.type].push_back(
        detail::Binding{statement.id, contract.cast, provider, statement.multi, ownView});
  }

  // Bound after the context initialized: nothing will come back for it later.
  if (_initialized) {
    // Create activates the object itself, as _initialized is set. An instance that is already
    // there goes to Activate, which does nothing if a shared provider was activated before.
    if (!provider->instance && (provider->eager || provider->nonLazy)) {
      Create(provider->made, provider->id, *provider);
    } else if (provider->instance) {
      Activate(*provider);
    }
  }
}

// The nearest container with a matching type and id wins; one that has the type only under other
// ids does not stop the search. With no match, an optional request gets null and a required one
// throws.
std::shared_ptr<void> Container::ResolveErased(std::type_index type, std::string_view id, bool required) {
  for (Container* container = this; container != nullptr; container = container->_parent) {
    auto found = container->_bindings.find(type);
    if (found == container->_bindings.end()) continue;
    detail::Binding* match = nullptr;
    size_t matches = 0;
    for (detail::Binding& binding : found->second) {
      if (binding.id == id) {
        match = &binding;
        ++matches;
      }
    }
    if (matches > 1) {
      throw ResolveError("di: " + Key(type, id) + " has " + std::to_string(matches) +
                         " bindings in one container; use ResolveAll" + NeededBy());
    }
    // Provided by the container that owns the binding, so the object's own dependencies are looked
    // up from there and not from the child that asked.
    if (match != nullptr) return container->Provide(type, *match);
  }
  if (!required) return nullptr;
  throw ResolveError("di: no binding for " + Key(type, id) + NeededBy());
}

// Gathers this container's bindings first, then those of its parents, in binding order and under
// any id. Transient ones are built anew, an object bound twice appears twice, and no binding at
// all gives an empty list.
std::vector<std::shared_ptr<void>> Container::ResolveAllErased(std::type_index type) {
  std::vector<std::shared_ptr<void>> all;
  for (Container* container = this; container != nullptr; container = container->_parent) {
    auto found = container->_bindings.find(type);
    if (found == container->_bindings.end()) continue;
    // By index: building may add bindings to this very list.
    std::vector<detail::Binding>& bindings = found->second;
    for (size_t i = 0; i < bindings.size(); ++i) all.push_back(container->Provide(type, bindings[i]));
  }
  return all;
}

// Builds nothing. It also answers true where several bindings match and a plain resolve would
// throw.
bool Container::HasBindingErased(std::type_index type, std::string_view id) const {
  for (const Container* container = this; container != nullptr; container = container->_parent) {
    auto found = container->_bindings.find(type);
    if (found == container->_bindings.end()) continue;
    for (const detail::Binding& binding : found->second) {
      if (binding.id == id) return true;
    }
  }
  return false;
}

// Transient providers never store an instance, so each request for one goes on to Create.
std::shared_ptr<void> Container::Provide(std::type_index contract, detail::Binding& binding) {
  detail::Provider& provider = *binding.provider;
  const detail::Caster cast = binding.cast;
  if (binding.instance) return cast(binding.instance);
  if (provider.instance) return cast(provider.instance);
  return cast(Create(contract, binding.id, provider));
}

std::shared_ptr<void> Container::Create(std::type_index contract, std::string_view id,
                                        detail::Provider& provider) {
  if (_disposed) throw MisuseError("di: resolving " + Key(contract, id) + " from a disposed container");
  // A provider on the stack is still being made. With frames X, A, B and a new request for A, i is
  // 1 and the message shows A -> B -> A without X. A kept object that is already past make is
  // handed out by Provide and does not get here.
  for (size_t i = 0; i < t_frames.size(); ++i) {
    if (t_frames[i].provider == &provider) {
      throw ResolveError("di: cyclic dependency: " + Chain(i) + " -> " +
                         Step(Frame{contract, std::string(id), &provider}));
    }
  }
  const bool kept = provider.scope != detail::Scope::Transient;
  std::shared_ptr<void> object;
  {
    // Covers make and Inject only. It is popped before Activate, so an Initialize hook that
    // resolves something does not count as part of this build.
    FrameGuard frame(contract, id, &provider);
    object = provider.make(*this);
    if (!object) throw MisuseError("di: the method bound for " + Key(contract, id) + " returned null");
    const detail::Hooks hooks = provider.findHooks(object.get());
    // Kept before Inject so that an Inject reaching back for this single finds it.
    if (kept) {
      provider.instance = object;
      provider.hooks = hooks;
      _created.push_back(&provider);
    }
    if (provider.injectOnCreate && hooks.injectable != nullptr) {
      try {
        hooks.injectable->Inject(*this);
      } catch (...) {
        // Otherwise a half-injected object would be handed to the next caller; forgotten, it is
        // built again.
        if (kept) Forget(provider);
        throw;
      }
    }
  }
  // Before Initialize has finished building, activation is left to its second loop.
  if (kept && _initialized) Activate(provider);
  return object;
}

void Container::Forget(detail::Provider& provider) {
  provider.instance.reset();
  provider.hooks = {};
  // Removed by value rather than popped, because Inject may have created further objects after
  // this one.
  std::erase(_created, &provider);
}

void Container::Activate(detail::Provider& provider) {
  if (provider.activated) return;
  // Set before the hook runs, so an Initialize that leads back here does not start the object
  // twice. The tick lists are filled after it, so an object whose Initialize throws never ticks.
  provider.activated = true;
  const detail::Hooks hooks = provider.hooks;
  if (hooks.initializable != nullptr) hooks.initializable->Initialize();
  if (hooks.tickable != nullptr) _tickables.push_back(hooks.tickable);
  if (hooks.lateTickable != nullptr) _lateTickables.push_back(hooks.lateTickable);
}

void Container::Install(IInstaller& installer) {
  IInstaller* one[] = {&installer};
  Install(std::span<IInstaller* const>(one));
}

void Container::Install(std::span<IInstaller* const> installers) {
  if (_disposed) throw MisuseError("di: Install on a disposed container");
  if (_initialized) throw MisuseError("di: Install after Initialize; installers run before the context initializes");
  // Puts the earlier value back even when an installer throws. With a nested Install the flag
  // stays true until the outermost one is done.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{_installing, _installing};
  _installing = true;
  for (IInstaller* installer : installers) {
    if (installer == nullptr) throw MisuseError("di: Install was given a null installer");
    installer->InstallBindings(*this);
  }
}

void Container::Initialize() {
  if (_disposed) throw MisuseError("di: Initialize on a disposed container");
  if (_installing) throw MisuseError("di: Initialize called from an installer");
  if (_initialized) throw MisuseError("di: Initialize called twice");
  // Builds all eager objects before any of them is activated. Goes by index because building may
  // bind more and grow the list.
  for (size_t i = 0; i < _providers.size(); ++i) {
    detail::Provider& provider = *_providers[i];
    if (!provider.instance && provider.scope != detail::Scope::Transient && (provider.eager || provider.nonLazy)) {
      Create(provider.made, provider.id, provider);
    }
  }
  // From here a single made on demand is activated as it is made.
  _initialized = true;
  // Activates in the order of the providers, not of creation, and includes objects built only
  // because another needed them. Those made by a hook during this loop are already activated and
  // are passed over.
  for (size_t i = 0; i < _providers.size(); ++i) {
    if (_providers[i]->instance) Activate(*_providers[i]);
  }
}

void Container::Tick() {
  // The size is read again on each step: an object activated during a tick still ticks in this
  // pass, and a Dispose from within a tick empties the list and ends the loop.
  for (size_t i = 0; i < _tickables.size(); ++i) _tickables[i]->Tick();
}

void Container::LateTick() {
  for (size_t i = 0; i < _lateTickables.size(); ++i) _lateTickables[i]->LateTick();
}

void Container::Dispose() {
  if (_disposed) return;
  // Set before any hook runs, so a hook that calls Dispose again returns at once and one that
  // tries to build something gets a MisuseError.
  _disposed = true;
  _tickables.clear();
  _lateTickables.clear();
  std::exception_ptr failure;
  // The container still holds all its objects during this pass, so a hook can use the others; they
  // are released only in the next loop.
  for (size_t i = _created.size(); i-- > 0;) {
    IDisposable* disposable = _created[i]->hooks.disposable;
    if (disposable == nullptr) continue;
    try {
      disposable->Dispose();
    } catch (...) {
      // Keeps the first failure and carries on, so one failing service does not stop the rest from
      // being disposed. It is rethrown after the release.
      if (!failure) failure = std::current_exception();
    }
  }
  // Released newest first too, so nothing outlives what it was built from.
  for (size_t i = _created.size(); i-- > 0;) {
    _created[i]->instance.reset();
    _created[i]->hooks = {};
  }
  _created.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform::di
