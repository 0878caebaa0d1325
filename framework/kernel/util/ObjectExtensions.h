#pragma once
// A plain reference test: a handle to an engine object that was destroyed but is still
// held is not null here (it was set); only a reference that was never set is.
#include <memory>

#include "platform/engine/Ref.h"

namespace framework {

class ObjectExtensions {
 public:
  template <class T>
  static bool IsNull(const T* reference) {
    return reference == nullptr;
  }
  template <class T>
  static bool IsNull(const std::shared_ptr<T>& reference) {
    return reference == nullptr;
  }
  template <class T>
  static bool IsNull(const platform::Ref<T>& reference) {
    return !reference.IsSet();
  }
};

}  // namespace framework
