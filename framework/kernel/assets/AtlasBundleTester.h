#pragma once
// A debug component that exercises the asset chain in a loop: every `maxTime` seconds it
// instantiates the object template named after `asset` under `parent` (held until the
// scene is left); the key 1 posts ExitSceneEvent, the key 2 releases the newest instance's
// asset (the instance stays in the scene).
#include <memory>
#include <string_view>
#include <vector>

#include "framework/kernel/assets/IAssetProvider.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IMessageBus;

class AtlasBundleTester : public platform::Component, public platform::di::IInjectable {
 public:
  enum class AssetName { redGoldIcon = 0, goldIcon = 1, Slime_Blue = 2 };
  static std::string_view NameOf(AssetName asset);

  std::shared_ptr<IAssetProvider> assetProvider;
  std::shared_ptr<IMessageBus> bus;
  float maxTime = 5;
  platform::Ref<platform::SceneObject> parent;
  AssetName asset = AssetName::redGoldIcon;
  float time = 0;
  std::vector<platform::Ref<platform::SceneObject>> gos;

  static void Describe(platform::serial::Fields<AtlasBundleTester>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void OnFrame() override;
};

}  // namespace framework
