#pragma once
// The request signer over the server settings' salt. Sign throws CryptoError when the
// stored salt does not decipher: nothing is signed with a wrong or missing salt then.
#include <memory>
#include <tuple>

#include "framework/server/CoreServerSettings.h"
#include "framework/server/ISecuritySigner.h"
#include "platform/di/Container.h"

namespace framework {

class CallSecuritySigner : public ISecuritySigner {
 public:
  using Dependencies = platform::di::Deps<CoreServerSettings>;
  using Interfaces = std::tuple<ISecuritySigner>;

  explicit CallSecuritySigner(std::shared_ptr<const CoreServerSettings> settings)
      : serverSettings(std::move(settings)) {}

  std::string Sign(std::string_view sourceString) override;
  bool Check(std::string_view sourceString, std::string_view sign) override;
  std::string Md5(std::string_view sourceString) override;

 private:
  std::shared_ptr<const CoreServerSettings> serverSettings;
};

}  // namespace framework
