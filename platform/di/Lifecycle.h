#pragma once
// Services a container manages. It finds these with dynamic_cast on each single it holds
// (AsSingle, AsCached, FromInstance); transients and factory products are the caller's.
// A single whose bound type implements one of them is made at Initialize even without
// NonLazy; one whose FromMethod returns a type that hides them is found once it is made.
//   Initialize  once, after every installer of the context ran, in binding order;
//               a single made later is initialized when it is made.
//   Tick        each Container::Tick, in the order the services were initialized.
//   LateTick    each Container::LateTick, same order.
//   Dispose     once at Container::Dispose (or its destructor), in reverse creation order.
namespace platform::di {

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};

class ILateTickable {
 public:
  virtual ~ILateTickable() = default;
  virtual void LateTick() = 0;
};

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace platform::di
