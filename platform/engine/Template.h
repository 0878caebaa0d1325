#pragma once
// A template is a tree of objects with their components and settings, authored as JSON:
//
//   { "object": {
//       "name": "Snake", "tag": "Player", "layer": 8, "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "SnakeController", "settings": { "head": "Head", ... } } ],
//       "children": [ { "name": "Head", ... }, { "template": "Snake - Parts/Tail", "name": "Tail" } ] } }
//
// A scene is the same with "objects": [ ...roots... ]. A child given as "template" is
// another template instantiated there (its name, pose and active flag may be overridden).
// Settings name other objects of the same template by path from its root ("Head/Eyes",
// "." for the root; in a scene, from the scene's roots: "Camera/Rig"), and other assets
// by path ("Snake - Parts/Tail").
//
// Instantiation first builds the whole tree with every component's settings and
// references, then runs the creation hooks depth first in template order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Context.h"
#include "platform/serial/Fwd.h"

namespace platform {

class Engine;
class Scene;

class Template {
 public:
  Template(std::string path, std::shared_ptr<const serial::Json> json) : _path(std::move(path)), _json(std::move(json)) {}
  const std::string& Path() const { return _path; }
  const serial::Json& Json() const { return *_json; }
  bool IsScene() const;

 private:
  std::string _path;
  std::shared_ptr<const serial::Json> _json;
};

// Objects one instantiation (or scene build) may create; the rest are left out, logged.
inline constexpr size_t MAX_TEMPLATE_OBJECTS = 50'000;

// Builds a template under parent (or as a root of the active scene). nullptr, with a
// logged error, when the template is not an object template. A template that includes
// itself, directly or through others, has that include refused with a logged error.
SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
SceneObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

// Fills a scene from a scene template (or an object template as its one root).
bool BuildScene(Scene& scene, const Template& t);
// Content may name an object's layer ("layer": "Gameplay"); the layer that owns the names
// sets the lookup, which answers -1 for a name it does not know.
void SetLayerNameLookup(std::function<int(std::string_view)> lookup);
// Makes the engine load unregistered scenes from "Scenes/<name>".
void UseAssetScenes(Engine& engine);

// The context a template's settings are read in: it resolves object paths.
class TemplateReadContext : public serial::ReadContext {
 public:
  SceneObject* root = nullptr;               // the template instance being read
  const std::vector<SceneObject*>* sceneRoots = nullptr;  // when reading a scene
  std::string templatePath;
  SceneObject* ResolvePath(std::string_view path) const;
};

// An object reference in settings: the path of an object in the same template; the field's
// type decides whether the object itself or its component of that type is meant.
namespace detail {
SceneObject* ResolveRefTarget(const serial::Json& in, serial::ReadContext& ctx);
// The target's path, or null for none.
void WriteRefTarget(const SceneObject* target, serial::Json& out);
}

}  // namespace platform

template <class T>
struct platform::serial::Converter<platform::Ref<T>> {
  static void Write(const platform::Ref<T>& v, Json& out, WriteContext&) {
    const T* target = v.Get();
    if constexpr (std::is_same_v<T, platform::SceneObject>) platform::detail::WriteRefTarget(target, out);
    else platform::detail::WriteRefTarget(target ? &dynamic_cast<const platform::Component*>(target)->Owner() : nullptr, out);
  }
  static void Read(const Json& in, platform::Ref<T>& v, ReadContext& ctx) {
    platform::SceneObject* o = platform::detail::ResolveRefTarget(in, ctx);
    if (!o) return;
    if constexpr (std::is_same_v<T, platform::SceneObject>) {
      v.Reset(o);
    } else {
      T* c = o->GetComponent<T>();
      if (!c) {
        ctx.Error("object '" + o->Name() + "' has no component of the referenced type");
        return;
      }
      v.Reset(c);
    }
  }
  static void Reset(platform::Ref<T>& v) { v.Reset(); }
};
