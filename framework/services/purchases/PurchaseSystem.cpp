/*
 * Looks up a record by id, starts the purchase in the matching store system and turns its result
 * into a call on the emitter. The callbacks capture the record and a weak emitter but not this
 * object, so a result may arrive after it is gone. The installers bind the system for the
 * container.
 */
#include "framework/services/purchases/PurchaseSystem.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/Serial.h"

namespace framework {

// Any of these may be missing: the purchase methods check the model and the store, and the
// callbacks check the emitter.
void PurchaseSystem::Inject(platform::di::Container& container) {
  _gameStaticModel = container.TryResolve<IGameStaticModel>();
  _inAppSystem = container.TryResolve<IInAppSystem>();
  _inGameSystem = container.TryResolve<IInGameSystem>();
  _emitter = container.TryResolve<IPurchasesEventsEmitter>();
}

void PurchaseSystem::PurchaseInApp(const std::string& inAppId) {
  auto record = _gameStaticModel ? _gameStaticModel->GetInApp(inAppId) : nullptr;
  // One message covers an unknown id, a missing model and a missing store; the emitter is not
  // called for these.
  if (!record || !_inAppSystem) {
    platform::Log::Error("Tried to purchase inapp with non existent id " + inAppId);
    return;
  }
  // Held weakly so that a pending purchase does not keep the emitter alive; if it is gone by then,
  // the result is dropped.
  std::weak_ptr<IPurchasesEventsEmitter> emitter = _emitter;
  _inAppSystem->Purchase(record, SHOP_CONTEXT, OnPurchaseEnds([emitter, record](CallInApp& call) {
                           auto listener = emitter.lock();
                           if (!listener) return;
                           switch (call.result) {
                             case 1: listener->OnPurchaseInAppSuccess(*record); break;
                             case -1: listener->OnPurchaseInAppCancel(*record); break;
                             default: listener->OnPurchaseInAppError(*record); break;  // 2, 0, -2
                           }
                         }));
}

void PurchaseSystem::PurchaseInGame(const std::string& inGameId) {
  auto record = _gameStaticModel ? _gameStaticModel->GetInGame(inGameId) : nullptr;
  if (!record || !_inGameSystem) {
    platform::Log::Error("Tried to purchase inGame with non existent id " + inGameId);
    return;
  }
  std::weak_ptr<IPurchasesEventsEmitter> emitter = _emitter;
  _inGameSystem->Purchase(record, SHOP_CONTEXT, OnPurchase([emitter, record](PURCHASE_RESULT result) {
                            auto listener = emitter.lock();
                            if (!listener) return;
                            // A purchase still in process has not ended, so nothing is reported
                            // for it. Any result not named here goes out as an error.
                            switch (result) {
                              case PURCHASE_RESULT::SUCCESS: listener->OnPurchaseInGameSuccess(*record); break;
                              case PURCHASE_RESULT::CANCEL: listener->OnPurchaseInGameCancel(*record); break;
                              case PURCHASE_RESULT::IN_PROCESS: break;
                              default: listener->OnPurchaseInGameError(*record); break;
                            }
                          }));
}

// One shared instance serves everyone who resolves the interface.
void PurchasesDomainInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IPurchasesSystem>().To<PurchaseSystem>().AsSingle();
}

void PurchasesModuleInstaller::InstallBindings(platform::di::Container& container) {
  PurchasesDomainInstaller().InstallBindings(container);
  PurchasesUseCasesInstaller().InstallBindings(container);
}

// Content refers to the components by these names, so renaming one breaks content that uses it.
void RegisterPurchasesModuleComponents() {
  platform::ComponentRegistry::Register<PurchasesModuleInstaller>("PurchasesModuleInstaller");
  platform::ComponentRegistry::Register<PurchaseShortcuts>("PurchaseShortcuts");
}

}  // namespace framework
