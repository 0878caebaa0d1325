#include "platform/engine/Template.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {

struct PendingSettings {
  Component* component;
  const serial::Json* settings;
  SceneObject* root;
  std::string templatePath;
  std::string type;
};

std::function<int(std::string_view)>& LayerNameLookup() {
  static std::function<int(std::string_view)> lookup;
  return lookup;
}

bool ReadVec3(const serial::Json& j, Vec3& out) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  if (j.is_object()) {
    out = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
    return true;
  }
  return false;
}

class Builder {
 public:
  explicit Builder(Engine& engine) : _engine(engine) {}

  // Builds one object entry (and its subtree) under parent, or as a root of scene.
  SceneObject* Build(const serial::Json& entry, Transform* parent, Scene* scene, const std::string& path,
                     SceneObject* templateRoot, int depth) {
    if (depth > 32) {
      Log::Error("template '" + path + "' nests templates too deeply");
      return nullptr;
    }
    if (!entry.is_object()) {
      Log::Error("template '" + path + "': an object entry is not a JSON object");
      return nullptr;
    }
    SceneObject* object = nullptr;
    if (auto it = entry.find("template"); it != entry.end()) {
      if (!it->is_string()) {
        Log::Error("template '" + path + "': \"template\" must be an asset path");
        return nullptr;
      }
      std::string nestedPath = it->get<std::string>();
      auto nested = Resources::LoadTemplate(nestedPath);
      if (!nested || !nested->Json().contains("object")) {
        Log::Error("template '" + path + "' names a missing template '" + nestedPath + "'");
        return nullptr;
      }
      object = Build(nested->Json()["object"], parent, scene, nestedPath, nullptr, depth + 1);
      if (!object) return nullptr;
    } else {
      std::string name = entry.value("name", std::string("Object"));
      object = scene ? &scene->CreateObject(std::move(name)) : &_engine.CreateObject(std::move(name), parent);
      if (!templateRoot) templateRoot = object;
      if (auto comps = entry.find("components"); comps != entry.end() && comps->is_array()) {
        for (const serial::Json& c : *comps) AddComponent(*object, c, path, templateRoot);
      }
      if (auto children = entry.find("children"); children != entry.end() && children->is_array()) {
        for (const serial::Json& child : *children)
          Build(child, &object->GetTransform(), nullptr, path, templateRoot, depth);
      }
    }
    ApplyObjectFields(*object, entry, path);
    return object;
  }

  void PopulateAll(const std::vector<SceneObject*>* sceneRoots) {
    for (auto& p : _pending) {
      const ComponentRegistry::Entry* e = ComponentRegistry::Find(p.type);
      TemplateReadContext ctx;
      ctx.root = p.root;
      ctx.sceneRoots = sceneRoots;
      ctx.templatePath = p.templatePath;
      serial::Result r = e->populate(*p.component, *p.settings, ctx);
      if (!r.ok())
        Log::Error("template '" + p.templatePath + "', object '" + p.component->Owner().Path() + "', " + p.type + ": " +
                   r.error());
    }
    _pending.clear();
  }

 private:
  void AddComponent(SceneObject& object, const serial::Json& c, const std::string& path, SceneObject* root) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Log::Error("template '" + path + "', object '" + object.Name() + "': a component has no type");
      return;
    }
    std::string type = c["type"].get<std::string>();
    const ComponentRegistry::Entry* e = ComponentRegistry::Find(type);
    if (!e) {
      Log::Error("template '" + path + "', object '" + object.Name() + "': unknown component type '" + type + "'");
      return;
    }
    Component& component = object.AddComponent(e->create());
    if (auto s = c.find("enabled"); s != c.end() && s->is_boolean()) component.SetEnabled(s->get<bool>());
    if (auto s = c.find("settings"); s != c.end()) _pending.push_back({&component, &*s, root, path, type});
  }

  void ApplyObjectFields(SceneObject& o, const serial::Json& entry, const std::string& path) {
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) o.SetName(it->get<std::string>());
    if (auto it = entry.find("tag"); it != entry.end() && it->is_string()) o.SetTag(it->get<std::string>());
    if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer()) o.SetLayer(it->get<int>());
    else if (it != entry.end() && it->is_string()) {
      const int layer = LayerNameLookup() ? LayerNameLookup()(it->get_ref<const std::string&>()) : -1;
      if (layer >= 0) o.SetLayer(layer);
      else Log::Error("template '" + path + "', object '" + o.Name() + "': no layer named '" + it->get<std::string>() + "'");
    }
    Vec3 v;
    Transform& t = o.GetTransform();
    if (auto it = entry.find("position"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalPosition(v);
      else Log::Error("template '" + path + "', object '" + o.Name() + "': bad position");
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalRotation(math::Euler(v));
      else Log::Error("template '" + path + "', object '" + o.Name() + "': bad rotation");
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalScale(v);
      else if (it->is_number()) t.SetLocalScale(Vec3(it->get<float>()));
      else Log::Error("template '" + path + "', object '" + o.Name() + "': bad scale");
    }
    if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) o.SetActive(it->get<bool>());
  }

  Engine& _engine;
  std::vector<PendingSettings> _pending;
};

}  // namespace

SceneObject* TemplateReadContext::ResolvePath(std::string_view path) const {
  if (path.empty() || path == ".") return root;
  if (sceneRoots) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : *sceneRoots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
  }
  return root ? root->FindChild(path) : nullptr;
}

namespace detail {
SceneObject* ResolveRefTarget(const serial::Json& in, serial::ReadContext& ctx) {
  std::string path;
  if (in.is_string()) path = in.get<std::string>();
  else if (in.is_object() && in.contains("$ref") && in["$ref"].is_string()) path = in["$ref"].get<std::string>();
  else {
    ctx.Error("expected an object path");
    return nullptr;
  }
  auto* tctx = dynamic_cast<TemplateReadContext*>(&ctx);
  if (!tctx) {
    ctx.Error("object references can only be read from a template");
    return nullptr;
  }
  SceneObject* o = tctx->ResolvePath(path);
  // A dangling path leaves this one reference empty; as an error it would drop a whole
  // list of references (a task's dependencies) for one typo.
  if (!o)
    Log::Warning("template '" + tctx->templatePath + "', " + ctx.Path() + ": no object at '" + path + "'");
  return o;
}
}  // namespace detail

namespace {
SceneObject* InstantiateAt(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation) {
  const serial::Json& json = t.Json();
  if (!json.is_object() || !json.contains("object")) {
    Log::Error("'" + t.Path() + "' is not an object template");
    return nullptr;
  }
  Engine& engine = Engine::Get();
  engine.BeginBatch();
  Builder builder(engine);
  SceneObject* root = builder.Build(json["object"], parent, nullptr, t.Path(), nullptr, 0);
  if (root && position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
  builder.PopulateAll(nullptr);
  engine.EndBatch();
  return root;
}
}  // namespace

SceneObject* Instantiate(const Template& t, Transform* parent) { return InstantiateAt(t, parent, nullptr, nullptr); }

SceneObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  return InstantiateAt(t, parent, &position, &rotation);
}

SceneObject* Instantiate(std::string_view templatePath, Transform* parent) {
  auto t = Resources::LoadTemplate(templatePath);
  if (!t) {
    Log::Error("no template at '" + std::string(templatePath) + "'");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

bool BuildScene(Scene& scene, const Template& t) {
  const serial::Json& json = t.Json();
  Engine& engine = scene.GetEngine();
  Builder builder(engine);
  std::vector<SceneObject*> roots;
  engine.BeginBatch();
  if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
    for (const serial::Json& entry : json["objects"])
      if (SceneObject* o = builder.Build(entry, nullptr, &scene, t.Path(), nullptr, 0)) roots.push_back(o);
  } else if (json.is_object() && json.contains("object")) {
    if (SceneObject* o = builder.Build(json["object"], nullptr, &scene, t.Path(), nullptr, 0)) roots.push_back(o);
  } else {
    engine.EndBatch();
    Log::Error("'" + t.Path() + "' is not a scene template");
    return false;
  }
  builder.PopulateAll(&roots);
  engine.EndBatch();
  return true;
}

void SetLayerNameLookup(std::function<int(std::string_view)> lookup) { LayerNameLookup() = std::move(lookup); }

void UseAssetScenes(Engine& engine) {
  engine.SetSceneSource([](const std::string& name, Scene& scene) {
    auto t = Resources::LoadTemplate("Scenes/" + name);
    if (!t) return false;
    return BuildScene(scene, *t);
  });
}

}  // namespace platform
