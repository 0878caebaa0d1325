/*
 * Holds the parts of the enumeration base that need no template: numbering and naming new values,
 * and the trimming, comparing and error reporting that Parse and Find rely on.
 */
#include "framework/kernel/data/EnumBaseType.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/di/TypeName.h"

namespace framework {
namespace {
int32_t& Counter() {
  static int32_t counter = 0;  // shared by every enumeration type
  return counter;
}
}  // namespace

// The post-increment gives the first value made the number 0.
EnumBaseType::EnumBaseType(std::string_view name) : _value(Counter()++), _name(name) {
  // toupper is undefined for negative arguments, hence the cast to unsigned char.
  for (char& c : _name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The result is a view into the caller's text and must not outlive it.
std::string_view EnumBaseType::Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EnumBaseType::SameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

void EnumBaseType::ReportUndefined(std::string_view name, const std::string& typeName) {
  platform::Log::Error(std::string(name) + " is not defined for type " + typeName);
}

std::string EnumBaseType::TypeNameOf(const std::type_info& type) { return platform::di::TypeName(type); }

}  // namespace framework
