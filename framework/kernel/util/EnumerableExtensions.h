#pragma once
// The text forms of a sequence's elements joined by a separator, none after the last.
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace framework {

class EnumerableExtensions {
 public:
  template <class Range>
  static std::string ToReadableString(const Range& items, std::string_view separator) {
    std::string out;
    for (const auto& item : items) {
      AppendText(out, item);
      out += separator;
    }
    if (!separator.empty())
      if (const size_t last = out.rfind(separator); last != std::string::npos) out.erase(last);
    return out;
  }

 private:
  // Texts as they are, numbers invariantly, an absent value as the empty text, anything
  // else by its ToString().
  template <class T>
  static void AppendText(std::string& out, const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      out += std::string_view(item);
    } else if constexpr (std::is_same_v<T, bool>) {
      out += item ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, item);
      out.append(buffer, result.ptr);
    } else if constexpr (std::is_pointer_v<T>) {
      if (item) AppendText(out, *item);
    } else if constexpr (requires { item.has_value(); *item; }) {
      if (item.has_value()) AppendText(out, *item);
    } else if constexpr (requires { item.get(); }) {
      if (item) AppendText(out, *item);
    } else {
      out += item.ToString();
    }
  }
};

}  // namespace framework
