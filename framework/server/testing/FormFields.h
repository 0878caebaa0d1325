#pragma once
// Decodes an application/x-www-form-urlencoded body into its fields.
#include <map>
#include <string>
#include <string_view>

namespace framework::testing {

std::map<std::string, std::string> FormFields(std::string_view body);

}  // namespace framework::testing
