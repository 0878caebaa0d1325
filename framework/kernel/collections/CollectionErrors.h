#pragma once
// The errors the framework's collections throw on misuse, each carrying its message only.
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/core/Errors.h"

namespace framework {

class DuplicateItemException : public platform::MisuseError {
 public:
  using platform::MisuseError::MisuseError;
};

class ItemNotFoundException : public platform::MisuseError {
 public:
  using platform::MisuseError::MisuseError;
};

namespace detail {

template <class T>
concept SmartPointer = requires(const T& p) {
  typename T::element_type;
  p.get();
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

// An element's own text for the collections' messages (what a pointer points at): empty
// for a null pointer or a type that has no text form.
template <class T>
std::string ElementText(const T& value) {
  if constexpr (std::is_pointer_v<T> || SmartPointer<T>) {
    if (!value) return {};
    return ElementText(*value);
  } else if constexpr (std::is_convertible_v<const T&, std::string>) {
    return std::string(value);
  } else if constexpr (Streamable<T>) {
    std::ostringstream out;
    out << value;
    return out.str();
  } else {
    return {};
  }
}

}  // namespace detail
}  // namespace framework
