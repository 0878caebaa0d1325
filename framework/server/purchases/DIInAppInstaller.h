#pragma once
// Binds the purchase services in the scene that holds the device store: the store
// component as itself and its interface, the settings asset, the real-money service's
// instance, one soft-currency service, and the creators of the purchase calls. The
// platform store (platform::sdk::DeviceStore) is the host's when it binds one; otherwise
// one is made here from the catalogue asset, keeping its unconfirmed purchases in the
// persistent data folder.
#include <string>

#include "framework/server/purchases/InAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "framework/server/purchases/NativeInAppSystemStore.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

class DIInAppInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<NativeInAppSystemStore> nativeInAppSystem;
  platform::Ref<InAppSystem> inAppSystem;
  platform::AssetRef<InAppSettings> settings;
  std::string storeCatalog = "Settings/StoreCatalog";
  std::string storeReceiptKey;  // what the store signs its receipts with

  static void Describe(platform::serial::Fields<DIInAppInstaller>& f) {
    f("nativeInAppSystem", &DIInAppInstaller::nativeInAppSystem);
    f("inAppSystem", &DIInAppInstaller::inAppSystem);
    f("settings", &DIInAppInstaller::settings);
    f("storeCatalog", &DIInAppInstaller::storeCatalog);
    f("storeReceiptKey", &DIInAppInstaller::storeReceiptKey);
  }

  void InstallBindings(platform::di::Container& container) override;
};

// The purchase components content names: the installer, the device store, the service.
void RegisterInAppComponents();

}  // namespace framework
