#pragma once
// Turns the entries of PurchasesDatabase into buy-widget models. A game-wide single
// component that survives scene changes.
#include <memory>
#include <string>
#include <vector>

#include "game/meta/purchases/PurchaseWidgetModels.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace game {

class PurchasesUIModelService : public platform::Component {
 public:
  platform::AssetRef<PurchasesDatabase> _database;

  static PurchasesUIModelService* Instance();
  const PurchasesDatabase* Database() const { return _database.Get(); }

  // Every entry of the kind, in list order; none while purchases are not available. An
  // entry whose record is missing gives a null model.
  std::vector<std::shared_ptr<IInAppPurchaseWidgetModel>> GetWidgetModelsForPurchases(ePurchaseType type) const;
  // Null (with an error line) when logged out or when the record is missing.
  std::shared_ptr<IInAppPurchaseWidgetModel> GetWidgetModel(const PurchaseData& purchase) const;
  // The model of the first entry with that id; null when none has it.
  std::shared_ptr<IInAppPurchaseWidgetModel> GetPurchaseWidgetModel(const std::string& purchaseId) const;

  static void Describe(platform::serial::Fields<PurchasesUIModelService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
