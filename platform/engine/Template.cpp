/*
 * Builds objects from template JSON in two passes. Builder::Build creates an object, its
 * components and its children depth first, expanding nested templates on the way, and queues the
 * components' settings; PopulateAll then reads those settings, once every object they may refer to
 * has been created. Both passes run between the engine's BeginBatch and EndBatch. InstantiateAt
 * drives them for an object template and BuildScene for a scene, which also passes its root
 * objects on for path lookups. A bad child, component or field is logged and left out while its
 * siblings are still built.
 */
#include "platform/engine/Template.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"

namespace platform {
namespace {

// Settings waiting for the second pass. root is the top object of the template that lists the
// component, where its paths start; inside a nested template that is the nested object, not the
// outermost one.
struct PendingSettings {
  Component* component;
  const serial::Json* settings;
  SceneObject* root;
  std::string templatePath;
  std::string type;
};

// Empty until SetLayerNameLookup is called, so it has to be tested before use.
std::function<int(std::string_view)>& LayerNameLookup() {
  static std::function<int(std::string_view)> lookup;
  return lookup;
}

// Takes a list of exactly three numbers, or an object in which a missing axis counts as 0: {"x":
// 2} reads as (2, 0, 0). On failure out keeps its value.
bool ReadVec3(const serial::Json& j, Vec3& out) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  if (j.is_object()) {
    float v[3] = {0, 0, 0};
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      if (auto it = j.find(keys[i]); it != j.end()) {
        if (!it->is_number()) return false;
        v[i] = it->get<float>();
      }
    }
    out = {v[0], v[1], v[2]};
    return true;
  }
  return false;
}

// A content error: the asset, the member and what it should have been.
void ContentError(const std::string& path, std::string_view object, std::string_view member, std::string_view what) {
  std::string line = "template '" + Printable(path) + "'";
  if (!object.empty()) line += ", object '" + Printable(object) + "'";
  line += ": \"" + std::string(member) + "\" " + std::string(what);
  Log::Error(line);
}

// The member `key` of `entry` when present and of the type `is` checks; a present member
// of another type is reported and answers null.
template <class Check>
const serial::Json* Member(const serial::Json& entry, const char* key, Check is, const std::string& path,
                           std::string_view object, std::string_view what) {
  auto it = entry.find(key);
  if (it == entry.end()) return nullptr;
  if (!is(*it)) {
    ContentError(path, object, key, what);
    return nullptr;
  }
  return &*it;
}

bool IsString(const serial::Json& j) { return j.is_string(); }
bool IsArray(const serial::Json& j) { return j.is_array(); }
bool IsBool(const serial::Json& j) { return j.is_boolean(); }
// Accepts whole numbers from 0 to 31, so 32 and 1.5 are refused. Any string passes; whether it
// names a layer is settled in ApplyObjectFields.
bool IsLayer(const serial::Json& j) {
  return j.is_string() || (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < 32);
}

class Builder {
 public:
  explicit Builder(Engine& engine) : _engine(engine) {}

  // Builds one object entry (and its subtree) under parent, or as a root of scene.
  SceneObject* Build(const serial::Json& entry, Transform* parent, Scene* scene, const std::string& path,
                     SceneObject* templateRoot, int depth) {
    // depth grows by one for each nested template and stays the same for plain children, so deep
    // child trees do not count against this limit.
    if (depth > 32) {
      Log::Error("template '" + Printable(path) + "' nests templates too deeply");
      return nullptr;
    }
    if (!entry.is_object()) {
      Log::Error("template '" + Printable(path) + "': an object entry is not a JSON object");
      return nullptr;
    }
    // The count covers the whole build, nested templates included. Entries beyond the limit each
    // end here, but the error is logged once.
    if (_objects >= MAX_TEMPLATE_OBJECTS) {
      if (!_overLimitLogged)
        Log::Error("template '" + Printable(path) + "' creates more than " + std::to_string(MAX_TEMPLATE_OBJECTS) +
                   " objects; the rest are left out");
      _overLimitLogged = true;
      return nullptr;
    }
    SceneObject* object = nullptr;
    if (auto it = entry.find("template"); it != entry.end()) {
      if (!it->is_string()) {
        ContentError(path, "", "template", "must be an asset path");
        return nullptr;
      }
      std::string nestedPath = it->get<std::string>();
      // The root template is not in _including, so it is compared separately. If A includes B and
      // B includes A, the second A is refused and the chain reads 'A' -> 'B' -> 'A'.
      if (std::find(_including.begin(), _including.end(), nestedPath) != _including.end() || nestedPath == _rootPath) {
        std::string chain = "'" + Printable(_rootPath) + "'";
        for (auto& p : _including) chain += " -> '" + Printable(p) + "'";
        Log::Error("template '" + Printable(path) + "' includes '" + Printable(nestedPath) +
                   "', which includes it again (" + chain + " -> '" + Printable(nestedPath) + "'); left out");
        return nullptr;
      }
      auto nested = Resources::LoadTemplate(nestedPath);
      if (!nested || !nested->Json().is_object() || !nested->Json().contains("object")) {
        Log::Error("template '" + Printable(path) + "' names a missing template '" + Printable(nestedPath) + "'");
        return nullptr;
      }
      _including.push_back(nestedPath);
      // The null template root makes the nested object the root for its own components' paths. The
      // path stays in _including just for this call, so siblings may include the same template
      // again.
      object = Build(nested->Json()["object"], parent, scene, nestedPath, nullptr, depth + 1);
      _including.pop_back();
      if (!object) return nullptr;
    } else {
      std::string name = "Object";
      if (auto* n = Member(entry, "name", IsString, path, "", "must be a string")) name = n->get<std::string>();
      // Counted for plain entries alone; an include is counted by the plain entry it finally leads
      // to.
      ++_objects;
      // A scene is given just for root entries; children are built with a null scene and created
      // under their parent's transform.
      object = scene ? &scene->CreateObject(std::move(name)) : &_engine.CreateObject(std::move(name), parent);
      // The first object built for a template becomes the root that its components and descendants
      // share.
      if (!templateRoot) templateRoot = object;
      if (auto* comps = Member(entry, "components", IsArray, path, object->Name(), "must be a list")) {
        for (const serial::Json& c : *comps) AddComponent(*object, c, path, templateRoot);
      }
      if (auto* children = Member(entry, "children", IsArray, path, object->Name(), "must be a list")) {
        for (const serial::Json& child : *children)
          Build(child, &object->GetTransform(), nullptr, path, templateRoot, depth);
      }
    }
    // For an include this runs a second time on the same object: the nested entry has set its own
    // fields already, and the including entry now overrides those it names.
    ApplyObjectFields(*object, entry, path);
    return object;
  }

  // The template being built, so an include of it from below is seen as a cycle.
  void SetRoot(const std::string& path) { _rootPath = path; }

  // Needs the finished tree, so that a path can lead to an object listed later than the component
  // that refers to it. sceneRoots is null outside a scene build.
  void PopulateAll(const std::vector<SceneObject*>* sceneRoots) {
    for (auto& p : _pending) {
      // Found without a check, as AddComponent queues just the types it has found in the registry.
      const ComponentRegistry::Entry* e = ComponentRegistry::Find(p.type);
      TemplateReadContext ctx;
      ctx.root = p.root;
      ctx.sceneRoots = sceneRoots;
      ctx.templatePath = p.templatePath;
      // A failed read is logged with the object's path, and the remaining components still get
      // their settings.
      serial::Result r = e->populate(*p.component, *p.settings, ctx);
      if (!r.ok())
        Log::Error("template '" + p.templatePath + "', object '" + p.component->Owner().Path() + "', " + p.type + ": " +
                   r.error());
    }
    _pending.clear();
  }

 private:
  void AddComponent(SceneObject& object, const serial::Json& c, const std::string& path, SceneObject* root) {
    // The order of the tests matters: indexing a constant JSON object needs the key to be there.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Log::Error("template '" + Printable(path) + "', object '" + Printable(object.Name()) + "': a component has no type");
      return;
    }
    std::string type = c["type"].get<std::string>();
    const ComponentRegistry::Entry* e = ComponentRegistry::Find(type);
    if (!e) {
      Log::Error("template '" + Printable(path) + "', object '" + Printable(object.Name()) + "': unknown component type '" +
                 Printable(type) + "'");
      return;
    }
    // The object owns the component through a pointer, so this reference stays good for the queue
    // while more components are added.
    Component& component = object.AddComponent(e->create());
    if (auto* s = Member(c, "enabled", IsBool, path, object.Name(), "must be true or false"))
      component.SetEnabled(s->get<bool>());
    // Settings are only noted here, since the objects they refer to may not exist yet. A component
    // without settings keeps the values it was created with.
    if (auto s = c.find("settings"); s != c.end()) _pending.push_back({&component, &*s, root, path, type});
  }

  // Sets the fields present in the entry and leaves the others as they are, which lets an include
  // override just a few. The name comes first, so later errors show the new one.
  void ApplyObjectFields(SceneObject& o, const serial::Json& entry, const std::string& path) {
    // A plain entry's name was given at creation; an included template's may be overridden.
    if (entry.contains("template"))
      if (auto* it = Member(entry, "name", IsString, path, "", "must be a string")) o.SetName(it->get<std::string>());
    if (auto* it = Member(entry, "tag", IsString, path, o.Name(), "must be a string")) o.SetTag(it->get<std::string>());
    if (auto* it = Member(entry, "layer", IsLayer, path, o.Name(), "must be a layer number from 0 to 31 or a layer's name")) {
      if (it->is_number_integer()) {
        o.SetLayer(it->get<int>());
      } else {
        // Without a lookup the answer is -1, the same as for an unknown name: the error is logged
        // and the layer stays unchanged.
        const int layer = LayerNameLookup() ? LayerNameLookup()(it->get_ref<const std::string&>()) : -1;
        if (layer >= 0) o.SetLayer(layer);
        else
          Log::Error("template '" + Printable(path) + "', object '" + Printable(o.Name()) + "': no layer named '" +
                     Printable(it->get<std::string>()) + "'");
      }
    }
    Vec3 v;
    Transform& t = o.GetTransform();
    if (auto it = entry.find("position"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalPosition(v);
      else ContentError(path, o.Name(), "position", "must be three numbers");
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalRotation(math::Euler(v));
      else ContentError(path, o.Name(), "rotation", "must be three numbers");
    }
    // A single number scales all axes alike, 2 giving (2, 2, 2). In the object form a missing axis
    // is 0, not 1, so {"y": 2} gives (0, 2, 0).
    if (auto it = entry.find("scale"); it != entry.end()) {
      if (ReadVec3(*it, v)) t.SetLocalScale(v);
      else if (it->is_number()) t.SetLocalScale(Vec3(it->get<float>()));
      else ContentError(path, o.Name(), "scale", "must be a number or three numbers");
    }
    if (auto* it = Member(entry, "active", IsBool, path, o.Name(), "must be true or false")) o.SetActive(it->get<bool>());
  }

  std::vector<std::string> _including;  // the nested templates being expanded, outermost first
  std::string _rootPath;
  // Shared by all Build calls of this builder, so a new Builder starts a new count.
  size_t _objects = 0;
  bool _overLimitLogged = false;
  Engine& _engine;
  std::vector<PendingSettings> _pending;
};

}  // namespace

// In a scene the first part of the path is matched with the root names: "UI/Menu" looks for "Menu"
// below a root called "UI". When no root gives a match, or outside a scene, the whole path is
// looked up below the template's root. An empty path or "." is that root itself.
SceneObject* TemplateReadContext::ResolvePath(std::string_view path) const {
  if (path.empty() || path == ".") return root;
  if (sceneRoots) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : *sceneRoots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      // A miss does not end the search, because another root may have the same name and hold the
      // child.
      if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
  }
  return root ? root->FindChild(path) : nullptr;
}

bool Template::IsScene() const { return _json->is_object() && _json->contains("objects"); }

namespace detail {
// Accepts a plain string or an object with a "$ref" string. Other JSON, or a context that is not a
// template's, is an error; a path that leads nowhere is just a warning and null.
SceneObject* ResolveRefTarget(const serial::Json& in, serial::ReadContext& ctx) {
  std::string path;
  if (in.is_string()) path = in.get<std::string>();
  else if (in.is_object() && in.contains("$ref") && in["$ref"].is_string()) path = in["$ref"].get<std::string>();
  else {
    ctx.Error("expected an object path");
    return nullptr;
  }
  // Only this kind of context carries the roots from which a path is resolved.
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
// Writes the full path from the root of the target's tree, the form that ResolvePath matches
// against scene roots; no target becomes JSON null.
void WriteRefTarget(const SceneObject* target, serial::Json& out) {
  if (target) out = target->Path();
  else out = nullptr;
}
}  // namespace detail

namespace {
// position and rotation are given together or are both null, as the two callers below do; rotation
// is dereferenced on the strength of position alone.
SceneObject* InstantiateAt(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation) {
  const serial::Json& json = t.Json();
  if (!json.is_object() || !json.contains("object")) {
    Log::Error("'" + t.Path() + "' is not an object template");
    return nullptr;
  }
  Engine& engine = Engine::Get();
  engine.BeginBatch();
  Builder builder(engine);
  builder.SetRoot(t.Path());
  SceneObject* root = builder.Build(json["object"], parent, nullptr, t.Path(), nullptr, 0);
  // Comes after Build so that the caller's placement replaces the position and rotation written in
  // the template, and before PopulateAll so that settings are read with the object in place.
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
  // Holding the pointer in t keeps the template alive while it is being built.
  auto t = Resources::LoadTemplate(templatePath);
  if (!t) {
    Log::Error("no template at '" + std::string(templatePath) + "'");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

// Takes a list of "objects", or a single "object" as the one root. Returns false just when neither
// is present in a usable form; entries that fail are logged and skipped, and the result is still
// true.
bool BuildScene(Scene& scene, const Template& t) {
  const serial::Json& json = t.Json();
  Engine& engine = scene.GetEngine();
  Builder builder(engine);
  builder.SetRoot(t.Path());
  std::vector<SceneObject*> roots;
  engine.BeginBatch();
  if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
    for (const serial::Json& entry : json["objects"])
      if (SceneObject* o = builder.Build(entry, nullptr, &scene, t.Path(), nullptr, 0)) roots.push_back(o);
  } else if (json.is_object() && json.contains("object")) {
    if (SceneObject* o = builder.Build(json["object"], nullptr, &scene, t.Path(), nullptr, 0)) roots.push_back(o);
  } else {
    // The batch was opened before the JSON was looked at, so this exit has to close it too.
    engine.EndBatch();
    Log::Error("'" + t.Path() + "' is not a scene template");
    return false;
  }
  // Run once after all roots are built, so a component under the first root can refer to an object
  // under the last.
  builder.PopulateAll(&roots);
  engine.EndBatch();
  return true;
}

void SetLayerNameLookup(std::function<int(std::string_view)> lookup) { LayerNameLookup() = std::move(lookup); }

// Makes the engine look for a scene named "Menu" in the template "Scenes/Menu"; a missing template
// answers false and leaves the scene untouched.
void UseAssetScenes(Engine& engine) {
  engine.SetSceneSource([](const std::string& name, Scene& scene) {
    auto t = Resources::LoadTemplate("Scenes/" + name);
    if (!t) return false;
    return BuildScene(scene, *t);
  });
}

}  // namespace platform
