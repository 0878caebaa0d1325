#pragma once
// The framework's purchases module: buys real-money and soft-currency records by id in the
// "Shop" context and tells the host's emitter, when there is one, how each purchase ended.
// Every in-app purchase ends in exactly one emitter call: a report that got no reply
// (result 0) or a store that cannot sell (-2) is an error to the host.
#include <memory>
#include <string>

#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IGameStaticModel;
class IInAppSystem;
class IInGameSystem;
class InAppStaticModel;
class InGameStaticModel;

class IPurchasesSystem {
 public:
  virtual ~IPurchasesSystem() = default;
  virtual void PurchaseInApp(const std::string& inAppId) = 0;
  virtual void PurchaseInGame(const std::string& inGameId) = 0;
};

class IPurchasesEventsEmitter {
 public:
  virtual ~IPurchasesEventsEmitter() = default;
  virtual void OnPurchaseInAppCancel(const InAppStaticModel& inApp) = 0;
  virtual void OnPurchaseInAppError(const InAppStaticModel& inApp) = 0;
  virtual void OnPurchaseInAppSuccess(const InAppStaticModel& inApp) = 0;
  virtual void OnPurchaseInGameCancel(const InGameStaticModel& inGame) = 0;
  virtual void OnPurchaseInGameError(const InGameStaticModel& inGame) = 0;
  virtual void OnPurchaseInGameSuccess(const InGameStaticModel& inGame) = 0;
};

class PurchaseSystem : public IPurchasesSystem, public platform::di::IInjectable {
 public:
  static constexpr const char* SHOP_CONTEXT = "Shop";

  void Inject(platform::di::Container& container) override;
  void PurchaseInApp(const std::string& inAppId) override;
  void PurchaseInGame(const std::string& inGameId) override;

 private:
  std::shared_ptr<IGameStaticModel> _gameStaticModel;
  std::shared_ptr<IInAppSystem> _inAppSystem;
  std::shared_ptr<IInGameSystem> _inGameSystem;
  std::shared_ptr<IPurchasesEventsEmitter> _emitter;
};

class PurchasesDomainInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class PurchasesUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class PurchasesModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static void Describe(platform::serial::Fields<PurchasesModuleInstaller>&) {}
  void InstallBindings(platform::di::Container& container) override;
};

class PurchaseShortcuts : public platform::Component {
 public:
  static void Describe(platform::serial::Fields<PurchaseShortcuts>&) {}
};

// Makes the module's components known to content. Again is harmless.
void RegisterPurchasesModuleComponents();

}  // namespace framework
