/*
 * Declares a scene, which owns its root objects, and the operation that tracks a scene's load or
 * unload. The constructor and the state of both are private with Engine as a friend, so other code
 * reads them through the accessors. The one thing a caller may set on an operation is
 * allowSceneActivation.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace platform {

class Engine;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& Name() const { return _name; }
  int Handle() const { return _handle; }
  bool IsLoaded() const { return _loaded; }
  bool IsPersistentScene() const { return _persistent; }
  const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return _roots; }
  Engine& GetEngine() const { return *_engine; }

  // A new root object in this scene, active, with only a transform.
  SceneObject& CreateObject(std::string name);
  SceneObject* FindRoot(std::string_view name) const;

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  Scene(Engine& engine, std::string name, int handle, bool persistent)
      : _engine(&engine), _name(std::move(name)), _handle(handle), _persistent(persistent) {}

  Engine* _engine;
  std::string _name;
  int _handle;
  bool _persistent;
  bool _loaded = false;
  // Only roots are owned here; a child is owned by its parent object, so destroying a root takes
  // its whole subtree along.
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

// A scene load or unload polled over frames.
class SceneOperation : public IAsyncOperation {
 public:
  bool IsDone() const override { return _done; }
  // Reads 1 once done, whatever value _progress was left at.
  float Progress() const override { return _done ? 1.0f : _progress; }
  // While false the load waits at progress 0.9.
  bool allowSceneActivation = true;
  const std::string& SceneName() const { return _sceneName; }

 private:
  friend class Engine;
  std::string _sceneName;
  LoadSceneMode _mode = LoadSceneMode::Single;
  bool _unload = false;
  bool _done = false;
  float _progress = 0.0f;
  uint64_t _readyFrame = 0;
};

}  // namespace platform
