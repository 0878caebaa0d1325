#pragma once
// The start-up task of purchases: starts the device store, then initializes the
// real-money, sales and soft-currency services, and runs again whenever its graph does.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "framework/server/sales/SalesSystem.h"

namespace framework {

class TaskInitNativeInApps : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitNativeInApps>& f) { f.Base<Task>(); }
  ~TaskInitNativeInApps() override { *_alive = false; }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<INativeInAppSystem> _nativeInAppSystem;
  std::shared_ptr<IInAppSystem> _inAppSystem;
  std::shared_ptr<ISalesSystem> _salesSystem;
  std::shared_ptr<IInGameSystem> _inGameSystem;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework
