#pragma once
// Sells lives for coins: totalLivesRecharged lives for rechargeLivesCost coins. With too
// few coins it opens the coin shop over itself and spends nothing. The coins taken and the
// lives added go into one save of the player record.
#include <functional>
#include <string>

#include "game/meta/purchases/PurchasePopup.h"
#include "platform/engine/Resources.h"

namespace platform {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace platform

namespace game {

struct PricesDatabase;
struct LivesDatabase;
class PurchaseCoinsMenu;

class PurchaseLivesMenu : public PurchasePopup {
 public:
  platform::AssetRef<PricesDatabase> _pricesDatabase;
  platform::AssetRef<LivesDatabase> _database;
  platform::Ref<platform::ui::Button> _purchaseButton;
  platform::Ref<platform::ui::Text> _purchaseLabel;
  platform::Ref<platform::ui::Text> _purchaseLivesLabel;
  platform::Ref<platform::SceneObject> _purchasesLivesCamera;
  platform::Ref<PurchaseCoinsMenu> _purchaseCoinsMenu;

  // Either callback may be empty; they are kept until the next Show.
  void Show(std::function<void()> onPurchaseSuccess, std::function<void()> onClose);
  void Hide(std::function<void()> onFinish);
  void Initialize();
  // Lives = (Lives + amount) clamped to 0..MaxLives, saved.
  void RechargeLives(int amount);
  void OnPurchaseButtonClicked();
  // Content's buttons open it without callbacks: "Show".
  bool OnEvent(const std::string& name, const std::string& argument) override;

  static void Describe(platform::serial::Fields<PurchaseLivesMenu>& f);

 protected:
  void OnDestroyed() override;

 private:
  int Cost() const;
  int Recharged() const;
  int MaxLives() const;
  bool AtMostLives() const;

  bool _initialized = false;
  std::function<void()> _onPurchaseSuccess;
  std::function<void()> _onClose;
  platform::Connection _purchaseListener;
};

}  // namespace game
