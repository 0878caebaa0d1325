#pragma once
// Readable type names for error messages.
#include <string>
#include <typeindex>

namespace platform::di {

std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
  return TypeName(std::type_index(typeid(T)));
}

}  // namespace platform::di
