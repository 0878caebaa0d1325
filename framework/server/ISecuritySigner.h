#pragma once
// Signs requests: lower-case hexadecimal MD5 of the text followed by the signing salt.
#include <string>
#include <string_view>

namespace framework {

class ISecuritySigner {
 public:
  virtual ~ISecuritySigner() = default;
  virtual std::string Sign(std::string_view sourceString) = 0;
  // Whether Sign(sourceString) equals sign exactly (case matters).
  virtual bool Check(std::string_view sourceString, std::string_view sign) = 0;
  // The digest without the salt.
  virtual std::string Md5(std::string_view sourceString) = 0;
};

}  // namespace framework
