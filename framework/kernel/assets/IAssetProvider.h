#pragma once
// The framework's one door for loading an asset by name: a sprite, an object template, a
// sprite atlas or any data record. AssetManager asks a chain of links in a fixed order
// (downloaded bundles, sprite atlases, the older name-to-sprite atlas, the resources
// folder) and answers the first hit.
//
//   auto icon = assets.ProvideResourceByName<platform::Sprite>("goldIcon", false, CleanType::ON_EXIT_SCENE);
//   if (icon) image.sprite = icon->name;
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/kernel/bus/Handler.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Template.h"

namespace framework {

class AssetBundle;

// When an asset taken from a bundle lets go of its bundle.
enum class CleanType { ON_EXIT_SCENE = 0, MANUAL = 1 };

// A scene is being left: the bundle link releases what was taken for that scene.
struct ExitSceneEvent : IMessageBusEvent {};

// The kind of asset asked for, with how each source loads it.
struct AssetKind {
  std::type_index type;
  bool isSprite;
  std::shared_ptr<const void> (*fromResources)(std::string_view path);
  std::shared_ptr<const void> (*fromBundle)(AssetBundle& bundle, std::string_view name);

  template <class T>
  static const AssetKind& Of();
};

class IAssetProvider {
 public:
  virtual ~IAssetProvider() = default;

  // The first asset of the kind and name along the chain, or null. closeBundle: a bundle
  // opened for this request is closed again once the asset is out.
  template <class T>
  std::shared_ptr<const T> ProvideResourceByName(const std::string& name, bool closeBundle, CleanType cleanType) {
    return std::static_pointer_cast<const T>(Provide(AssetKind::Of<T>(), name, closeBundle, cleanType));
  }
  virtual std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                              CleanType cleanType) = 0;
  // Releases one use of a bundle-held asset; true when a bundle entry answered.
  virtual bool UnloadResource(const std::string& name) = 0;
};

class IProvideFromAtlas {
 public:
  virtual ~IProvideFromAtlas() = default;
  virtual std::shared_ptr<const platform::Sprite> ProvideSpriteFromAtlasByName(const std::string& name) = 0;
};

namespace detail {
template <class T>
std::shared_ptr<const void> LoadFromResources(std::string_view path) {
  if constexpr (std::is_same_v<T, platform::Sprite>) {
    auto sprite = platform::FindSprite(path);
    return sprite ? std::make_shared<const platform::Sprite>(std::move(*sprite)) : nullptr;
  } else if constexpr (std::is_same_v<T, platform::SpriteAtlas>) {
    return platform::Resources::Resolve(path, ".json") ? platform::SpriteAtlas::Load(path) : nullptr;
  } else {
    if (!platform::Resources::Resolve(path, ".json")) return nullptr;
    return platform::Resources::Load<T>(path);
  }
}
template <class T>
std::shared_ptr<const void> LoadFromBundle(AssetBundle& bundle, std::string_view name);
}  // namespace detail

template <class T>
const AssetKind& AssetKind::Of() {
  static const AssetKind kind{typeid(T), std::is_same_v<T, platform::Sprite>, &detail::LoadFromResources<T>,
                              &detail::LoadFromBundle<T>};
  return kind;
}

}  // namespace framework

#include "framework/kernel/assets/AssetBundle.h"

template <class T>
std::shared_ptr<const void> framework::detail::LoadFromBundle(AssetBundle& bundle, std::string_view name) {
  return bundle.LoadAsset<T>(name);
}
