/*
 * Turns in-app records into the values buy widgets show. The base model holds the record and looks
 * up the store's price when asked, while the pack model gathers its boosters' icons and amounts
 * once, on construction. A missing record gives an empty id and price and zero amounts instead of
 * failing.
 */
#include "game/meta/purchases/PurchaseWidgetModels.h"

#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/text/Localization.h"

namespace game {

InAppPurchaseWidgetModel::InAppPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> inAppStaticModel)
    : _inAppStaticModel(std::move(inAppStaticModel)) {}

std::string InAppPurchaseWidgetModel::InAppId() const { return _inAppStaticModel ? _inAppStaticModel->id : ""; }

std::string InAppPurchaseWidgetModel::PriceString() {
  if (!_inAppStaticModel) return {};
  // Resolved on demand and then kept, so a model built before login still gets the store's price
  // later; until then each call tries again.
  if (!_nativeInAppSystem)
    if (CoreService* core = platform::Instance<CoreService>::Get(); core && core->LoggedIn())
      _nativeInAppSystem = core->Resolve<framework::INativeInAppSystem>();
  // Once found, the price is kept and the table is not searched again. While the product is
  // missing, each call searches and logs anew.
  if (!_hasNativeInApp && _nativeInAppSystem) {
    const auto& table = _nativeInAppSystem->nativeInApps();
    if (auto it = table.find(_inAppStaticModel->sku); it != table.end()) {
      _hasNativeInApp = true;
      _nativePrice = it->second.price();
    } else {
      platform::Log::Error("#SHOP# Not found [" + _inAppStaticModel->id + "] NativeInApp!");
    }
  }
  return _hasNativeInApp ? _nativePrice : std::to_string(_inAppStaticModel->pseudoprice);
}

CoinsPurchaseWidgetModel::CoinsPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> record,
                                                   PurchaseData data)
    : InAppPurchaseWidgetModel(std::move(record)), _data(std::move(data)) {}

int CoinsPurchaseWidgetModel::CoinsAmount() const { return _inAppStaticModel ? _inAppStaticModel->amount1 : 0; }

PackPurchaseWidgetModel::PackPurchaseWidgetModel(std::shared_ptr<const framework::InAppStaticModel> record,
                                                 PurchaseData data, const PurchasesDatabase& database)
    : InAppPurchaseWidgetModel(std::move(record)), _data(std::move(data)) {
  // Points into the record that _inAppStaticModel keeps alive. It is null for a missing record or
  // one of another type, and the pack then has no boosters, infinite lives or tag.
  _castedModel = dynamic_cast<const PelloryInAppStaticModel*>(_inAppStaticModel.get());
  _infiniteLivesIcon = database.GetIconForBooster(std::string(PurchasesRewardsService::INFINITE_LIVES_REWARD_ID));
  if (!_castedModel) return;
  const auto& names = _castedModel->boostersName;
  const auto& amounts = _castedModel->boostersAmount;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names and amounts pair up by index. A repeated name keeps its first entry, and a name beyond
    // the amounts gets 0: names a, b, a with the single amount 2 give a = 2 and b = 0.
    if (_boostersData.contains(names[i])) continue;
    // The vector keeps the record's order, which the map, sorted by id, would lose.
    _boosterIds.push_back(names[i]);
    _boostersData[names[i]] = {database.GetIconForBooster(names[i]), i < amounts.size() ? amounts[i] : 0};
  }
}

int PackPurchaseWidgetModel::CoinsAmount() const { return _inAppStaticModel ? _inAppStaticModel->amount1 : 0; }

std::string PackPurchaseWidgetModel::GetBoosterIcon(const std::string& id) const {
  auto it = _boostersData.find(id);
  return it == _boostersData.end() ? std::string() : it->second.icon;
}

int PackPurchaseWidgetModel::GetBoosterAmount(const std::string& id) const {
  auto it = _boostersData.find(id);
  return it == _boostersData.end() ? 0 : it->second.amount;
}

int PackPurchaseWidgetModel::InfiniteLivesHours() const { return _castedModel ? _castedModel->infiniteLivesHours : 0; }

bool PackPurchaseWidgetModel::HasTag() const { return _castedModel && !_castedModel->tagText.empty(); }

std::string PackPurchaseWidgetModel::TagText() const {
  if (!HasTag()) return {};
  return platform::Localization::Shared().GetText(_castedModel->tagText, "UI");
}

}  // namespace game
