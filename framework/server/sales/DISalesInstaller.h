#pragma once
// Binds the sales: the service and the registries of sales and incremental sales as single
// instances, and the creators of their calls.
#include "platform/di/Installer.h"

namespace framework {

class DISalesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
