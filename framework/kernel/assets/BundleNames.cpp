/*
 * Character rules for bundle and asset names, written as ASCII ranges so that the results do not
 * depend on the locale.
 */
#include "framework/kernel/assets/BundleNames.h"

namespace framework {

bool IsPlainBundleName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::string BundleAssetName(std::string_view path) {
  const size_t slash = path.rfind('/');
  // The folders are cut off before the dot is looked for, so a dot in a folder name is not taken
  // for an extension: "a.b/icon" gives "icon".
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace framework
