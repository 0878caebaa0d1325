#pragma once
// Tap-to-select: a single tap on the world selects the object of the nearest collider on
// the "Gameplay" layer under it (triggers included), never through UI, and reports it to
// the host's listener. A name filter restricts selections to the one object of exactly
// that name (case-sensitive); a name no object bears blocks every selection.
#include <string>

namespace platform {
class SceneObject;
}

namespace modules::guidance {

// The host's port: told of each selection.
class ISelectServiceEventsListener {
 public:
  virtual ~ISelectServiceEventsListener() = default;
  virtual void OnSceneObjectSelected(platform::SceneObject& sceneObject) = 0;
};

class ISelectService {
 public:
  virtual ~ISelectService() = default;
  virtual const std::string& ObjectNameFilter() const = 0;
  // Clears the filter and subscribes to taps (once, however often it is called).
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void Lock(const std::string& objectName) = 0;
  virtual void Unlock() = 0;
};

}  // namespace modules::guidance
