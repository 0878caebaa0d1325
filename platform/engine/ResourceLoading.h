/*
 * Builds typed assets from JSON and lets serialized fields name them by path. Load fills a T and
 * puts it in the shared cache; the converter calls Load while a field is read, so assets referred
 * to by an asset are loaded along with it.
 */
#pragma once
// The bodies that populate data assets: Resources::Load<T> and the converter of AssetRef<T>
// fields. They need the whole serial layer; Resources.h stays light.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace platform {

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
  if constexpr (std::is_same_v<T, Template>) {
    return LoadTemplate(path);
  } else {
    // The cast back from void is sound because the type is part of the cache key.
    if (auto cached = Cached(typeid(T), path)) return std::static_pointer_cast<const T>(cached);
    auto json = LoadJson(path);
    if (!json) return nullptr;
    auto value = std::make_shared<T>();
    serial::Result r = serial::Populate(*value, *json);
    // An error is logged but the value is still stored and returned, so later loads get the same
    // object without a new message.
    if (!r.ok()) Log::Error("asset '" + std::string(path) + "': " + r.error());
    Store(typeid(T), path, value);
    return value;
  }
}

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
    // Assigned only after the load succeeded, so a failed read leaves the field as it was.
    v.path = std::move(path);
    v.asset = std::move(asset);
  }
  static void Reset(platform::AssetRef<T>& v) { v = {}; }
};
