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
#include "platform/serial/Serial.h"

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

  // A data asset: the JSON populated over a default-constructed T, cached per path.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
      return LoadTemplate(path);
    } else {
      if (auto cached = Cached(typeid(T), path)) return std::static_pointer_cast<const T>(cached);
      auto json = LoadJson(path);
      if (!json) return nullptr;
      auto value = std::make_shared<T>();
      serial::Result r = serial::Populate(*value, *json);
      if (!r.ok()) Log::Error("asset '" + std::string(path) + "': " + r.error());
      Store(typeid(T), path, value);
      return value;
    }
  }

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

// A reference from content to another asset by path; read from a JSON string.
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

template <class T>
struct platform::serial::Converter<platform::AssetRef<T>> {
  static void Write(const platform::AssetRef<T>& v, Json& out, WriteContext&) {
    out = v.path.empty() ? Json(nullptr) : Json(v.path);
  }
  static void Read(const Json& in, platform::AssetRef<T>& v, ReadContext& ctx) {
    if (!in.is_string()) {
      ctx.Error("expected an asset path");
      return;
    }
    std::string path = in.get<std::string>();
    auto asset = platform::Resources::Load<T>(path);
    if (!asset) {
      ctx.Error("no asset at '" + path + "'");
      return;
    }
    v.path = std::move(path);
    v.asset = std::move(asset);
  }
  static void Reset(platform::AssetRef<T>& v) { v = {}; }
};
