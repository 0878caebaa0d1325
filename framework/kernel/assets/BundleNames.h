#pragma once
// Bundle names come from the server's game data and go into file paths, preference keys
// and addresses: only plain file names pass (letters, digits, '.', '_' and '-', not
// starting with '.', at most 128 characters).
#include <string>
#include <string_view>

namespace framework {

bool IsPlainBundleName(std::string_view name);

// The name an asset of a bundle is asked for by: its path after the last "/", cut before
// the last "." ("assets/icons/goldicon.png" -> "goldicon").
std::string BundleAssetName(std::string_view path);

// Lower case, as bundle asset names are compared.
std::string ToLowerAscii(std::string_view text);

}  // namespace framework
