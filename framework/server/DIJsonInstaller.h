#pragma once
// Binds IJsonSystem to one JsonSystem, built with every creation converter bound in the
// container when it is first asked for.
#include "platform/di/Installer.h"

namespace framework {

class DIJsonInstaller final : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
