#pragma once
// What a buy widget shows of one entry of PurchasesDatabase: the in-app record it sells,
// the store's localized price (else the record's pseudo price), and for packs their
// contents. Built by PurchasesUIModelService and owned by the widget that shows it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/meta/purchases/PurchasesDatabase.h"

namespace framework {
class InAppStaticModel;
class INativeInAppSystem;
}  // namespace framework

namespace game {

class PelloryInAppStaticModel;

class IInAppPurchaseWidgetModel {
 public:
  virtual ~IInAppPurchaseWidgetModel() = default;
  virtual std::string InAppId() const = 0;
  virtual std::string PriceString() = 0;
};

class InAppPurchaseWidgetModel : public IInAppPurchaseWidgetModel {
 public:
  explicit InAppPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> inAppStaticModel);

  std::string InAppId() const override;
  // The store product's localized price; without one the pseudo price as an integer. A
  // product not found is looked for again at the next ask.
  std::string PriceString() override;

 protected:
  std::shared_ptr<const framework::InAppStaticModel> _inAppStaticModel;

 private:
  std::shared_ptr<framework::INativeInAppSystem> _nativeInAppSystem;
  bool _hasNativeInApp = false;
  std::string _nativePrice;
};

class CoinsPurchaseWidgetModel : public InAppPurchaseWidgetModel {
 public:
  CoinsPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> record, PurchaseData data);
  const std::string& Sprite() const { return _data.icon; }
  int CoinsAmount() const;

 private:
  PurchaseData _data;
};

class PackPurchaseWidgetModel : public InAppPurchaseWidgetModel {
 public:
  struct BoosterData {
    std::string icon;
    int amount = 0;
  };

  // The database gives the boosters' icons.
  PackPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> record, PurchaseData data,
                          const PurchasesDatabase& database);

  int CoinsAmount() const;
  bool HasBoosters() const { return !_boosterIds.empty(); }
  const std::vector<std::string>& GetAllBoostersInPack() const { return _boosterIds; }
  // Empty and 0 for an id not in the pack.
  std::string GetBoosterIcon(const std::string& id) const;
  int GetBoosterAmount(const std::string& id) const;
  int InfiniteLivesHours() const;
  const std::string& infiniteLivesRewardIcon() const { return _infiniteLivesIcon; }
  const std::string& packIllustration() const { return _data.icon; }
  bool HasTag() const;
  // The localized text of the record's tag key (sheet "UI").
  std::string TagText() const;

 private:
  PurchaseData _data;
  const PelloryInAppStaticModel* _castedModel = nullptr;
  std::vector<std::string> _boosterIds;
  std::map<std::string, BoosterData> _boostersData;
  std::string _infiniteLivesIcon;
};

}  // namespace game
