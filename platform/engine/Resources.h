#pragma once
// Authored content under the assets folder, loaded by path the way the game asks for it
// ("Snake - Levels/3", "Settings/ServerSettings"). JSON assets are "<path>.json"; raw
// assets are the file itself or "<path>.bytes" / "<path>.txt". Paths resolve inside the
// assets root only; a missing asset answers none.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/serial/Fwd.h"

namespace platform {

class Template;

class Resources {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();
  // The file for an asset path, or none when the path would leave the root or names nothing.
  static std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension = "");
  static bool Exists(std::string_view path);

  static std::shared_ptr<const serial::Json> LoadJson(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  // Names of the JSON assets directly inside a folder, without extension, sorted.
  static std::vector<std::string> List(std::string_view folder);

  // A data asset: the JSON populated over a default-constructed T, cached per path (a
  // template when T is Template). Defined in platform/engine/ResourceLoading.h.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path);

  static void ClearCache();
  // Serves `value` as the data asset at `path` for the rest of the run (until the root or
  // the cache changes): a host's override of authored settings.
  template <class T>
  static void Override(std::string_view path, std::shared_ptr<const T> value) {
    Store(typeid(T), path, std::move(value));
  }

 private:
  static std::shared_ptr<const void> Cached(std::type_index type, std::string_view path);
  static void Store(std::type_index type, std::string_view path, std::shared_ptr<const void> value);
};

// A reference from content to another asset by path; read from a JSON string (its
// converter is in platform/engine/ResourceLoading.h).
template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<const T> asset;
  const T* Get() const { return asset.get(); }
  const T* operator->() const { return asset.get(); }
  const T& operator*() const { return *asset; }
  explicit operator bool() const { return asset != nullptr; }
};

}  // namespace platform
