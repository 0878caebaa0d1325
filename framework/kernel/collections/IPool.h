#pragma once
// A pool of instances of one template: hands out a free one and takes it back.
namespace framework {

template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual T* Spawn() = 0;
  virtual void Despawn(T* instance) = 0;
};

}  // namespace framework
