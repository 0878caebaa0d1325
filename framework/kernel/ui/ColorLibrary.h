#pragma once
// Colours by key, so screens are recoloured by data instead of code. ColorLibrary is a
// settings asset of key and colour pairs; DIColorLibraryInstaller binds it.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace framework {

class IColorLibrary {
 public:
  virtual ~IColorLibrary() = default;
  // The first colour whose key equals `key` exactly (case-sensitive), else the default.
  virtual platform::Color GetAssociatedColor(std::string_view key) const = 0;
};

class ColorLibrary : public IColorLibrary {
 public:
  using Interfaces = std::tuple<IColorLibrary>;

  struct ColorLibraryNode {
    std::string key;
    platform::Color color = platform::Color::White();
    static void Describe(platform::serial::Fields<ColorLibraryNode>& f) {
      f("key", &ColorLibraryNode::key);
      f("color", &ColorLibraryNode::color);
    }
  };

  platform::Color defaultColor = platform::Color::White();
  std::vector<ColorLibraryNode> colors;

  static void Describe(platform::serial::Fields<ColorLibrary>& f) {
    f("defaultColor", &ColorLibrary::defaultColor);
    f("colors", &ColorLibrary::colors);
  }

  platform::Color GetAssociatedColor(std::string_view key) const override;
};

// Binds IColorLibrary to a copy of the asset, one shared instance. Without an asset it
// binds nothing and says so.
class DIColorLibraryInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<ColorLibrary> colorLibrary;

  static void Describe(platform::serial::Fields<DIColorLibraryInstaller>& f) {
    f("colorLibrary", &DIColorLibraryInstaller::colorLibrary);
  }
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
