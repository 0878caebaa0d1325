/*
 * Turns entries of the purchase database into the models that buy widgets show. The two list
 * walks, one by kind and one by id, only choose entries; both end in GetWidgetModel, which joins
 * the entry with its InAppStaticModel from the logged-in game data and picks the model class.
 * Callers reach the service through the single-instance slot it claims when created and releases
 * when destroyed.
 */
#include "game/meta/purchases/PurchasesUIModelService.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace game {

PurchasesUIModelService* PurchasesUIModelService::Instance() {
  return platform::Instance<PurchasesUIModelService>::Get();
}

void PurchasesUIModelService::Describe(platform::serial::Fields<PurchasesUIModelService>& f) {
  f("_database", &PurchasesUIModelService::_database, platform::serial::KeepWhenNull);
}

void PurchasesUIModelService::OnCreated() { platform::Instance<PurchasesUIModelService>::Claim(*this, true); }

void PurchasesUIModelService::OnDestroyed() { platform::Instance<PurchasesUIModelService>::Release(*this); }

std::vector<std::shared_ptr<IInAppPurchaseWidgetModel>> PurchasesUIModelService::GetWidgetModelsForPurchases(
    ePurchaseType type) const {
  std::vector<std::shared_ptr<IInAppPurchaseWidgetModel>> models;
  const PurchasesSystem* purchases = PurchasesSystem::Instance();
  // An empty list can mean "not available" as well as "no such entry"; a caller that must tell
  // them apart asks IsAvailable itself, as ShopMenu::Initialize does.
  if (!purchases || !purchases->IsAvailable() || !_database) return models;
  for (const PurchaseData& purchase : _database->purchaseData)
    if (purchase.type == type) models.push_back(GetWidgetModel(purchase));
  return models;
}

std::shared_ptr<IInAppPurchaseWidgetModel> PurchasesUIModelService::GetWidgetModel(const PurchaseData& purchase) const {
  std::shared_ptr<const framework::InAppStaticModel> record;
  // Game data is resolved only after login; otherwise record stays null and the error below is
  // logged, even for a valid id.
  if (CoreService* core = platform::Instance<CoreService>::Get(); core && core->LoggedIn())
    if (auto gameData = core->Resolve<framework::IGameStaticModel>()) record = gameData->GetInApp(purchase.id);
  if (!record || !_database) {
    platform::Log::Error("#Purchases# No InAppStaticModel found for purchase id " + platform::Printable(purchase.id));
    return nullptr;
  }
  // Packs also take the database, coins only the entry. Other kinds get the plain model:
  // NO_ADS_PACK becomes a PackPurchaseWidgetModel, while NO_ADS falls to the default.
  switch (purchase.type) {
    case ePurchaseType::STARTER_PACK:
    case ePurchaseType::PACKS:
    case ePurchaseType::NO_ADS_PACK: return std::make_shared<PackPurchaseWidgetModel>(record, purchase, *_database);
    case ePurchaseType::IN_APP_COINS: return std::make_shared<CoinsPurchaseWidgetModel>(record, purchase);
    default: return std::make_shared<InAppPurchaseWidgetModel>(record);
  }
}

std::shared_ptr<IInAppPurchaseWidgetModel> PurchasesUIModelService::GetPurchaseWidgetModel(
    const std::string& purchaseId) const {
  // Unlike the walk by kind, this one does not ask whether purchases are available. A missing
  // database or an unknown id gives null without a log line.
  if (!_database) return nullptr;
  for (const PurchaseData& purchase : _database->purchaseData)
    if (purchase.id == purchaseId) return GetWidgetModel(purchase);
  return nullptr;
}

}  // namespace game
