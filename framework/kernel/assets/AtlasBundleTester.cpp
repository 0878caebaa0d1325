/*
 * Drives the asset provider from a frame loop: a timer requests the template chosen by the `asset`
 * setting and places an instance in the scene, while two digit keys trigger the release paths.
 * Injection supplies the provider and the bus, either of which may be absent, so the frame step
 * tests for them before use. The list of instances joins the two halves: the timer appends to it
 * and key 2 takes from its end.
 */
#include "framework/kernel/assets/AtlasBundleTester.h"

#include "framework/kernel/bus/IMessageBus.h"
#include "platform/di/Container.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Serial.h"

namespace framework {

std::string_view AtlasBundleTester::NameOf(AssetName asset) {
  switch (asset) {
    case AssetName::redGoldIcon: return "redGoldIcon";
    case AssetName::goldIcon: return "goldIcon";
    case AssetName::Slime_Blue: return "Slime_Blue";
  }
  // Reached only by a value outside the three enumerators, such as a cast integer.
  return "redGoldIcon";
}

void AtlasBundleTester::Describe(platform::serial::Fields<AtlasBundleTester>& f) {
  f("maxTime", &AtlasBundleTester::maxTime);
  f("parent", &AtlasBundleTester::parent);
  f("asset", &AtlasBundleTester::asset);
}

void AtlasBundleTester::Inject(platform::di::Container& container) {
  assetProvider = container.TryResolve<IAssetProvider>();
  bus = container.TryResolve<IMessageBus>();
}

void AtlasBundleTester::OnFrame() {
  time += platform::Time::DeltaTime();
  // With maxTime 5 and frames of 0.3 s, the 17th frame reaches 5.1 and fires. The timer restarts
  // before the request, so a failed one also waits a full period.
  if (time > maxTime) {
    time = 0;
    auto made = assetProvider ? assetProvider->ProvideResourceByName<platform::Template>(
                                    std::string(NameOf(asset)), false, CleanType::ON_EXIT_SCENE)
                              : nullptr;
    if (made) {
      if (platform::SceneObject* instance = platform::Instantiate(*made)) {
        if (platform::SceneObject* under = parent.Get()) instance->GetTransform().SetParent(&under->GetTransform(), true);
        gos.emplace_back(instance);
      }
    }
  }
  const platform::InputSystem& input = platform::InputSystem::Of(Owner().GetEngine());
  if (input.GetKeyDown(platform::Key::Digit1) && bus) bus->Notify(ExitSceneEvent{});
  if (input.GetKeyDown(platform::Key::Digit2) && !gos.empty()) {
    if (platform::SceneObject* last = gos.back().Get(); last && assetProvider) assetProvider->UnloadResource(last->Name());
    // The entry goes even when its instance no longer exists or there is no provider.
    gos.pop_back();
  }
}

}  // namespace framework
