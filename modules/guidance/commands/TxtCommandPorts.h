#pragma once
// The text-command engine's faces and the small ports through which script commands reach
// the rest: the event hub the host wakes waiting commands through, the engine itself, the
// host's listener of its progress, the registry of named targets, and the adapters over
// the camera, select and pointer modules.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace modules::guidance {

class TxtCommandBase;
struct TxtParseError;

class ITxtEventReceiver {
 public:
  virtual ~ITxtEventReceiver() = default;
  virtual void OnEvent(const std::string& eventName) = 0;
};

// Named events with a history that only grows. Delivery is synchronous, in list order;
// the same receiver may be listed twice. A receiver is listed until its connection ends.
class ITxtEventService {
 public:
  virtual ~ITxtEventService() = default;
  virtual platform::Connection AddListener(ITxtEventReceiver* receiver) = 0;
  virtual void SendEvent(const std::string& eventName) = 0;
  virtual bool HasBeenFired(const std::string& eventName) const = 0;
};

// The host's port: told of each command's end and of the script's end.
class ITxtEngineEventListener {
 public:
  virtual ~ITxtEngineEventListener() = default;
  // position counts run commands from 1; dialogPath is the launch id.
  virtual void OnCommandCompleted(TxtCommandBase& command, int position, const std::string& dialogPath) = 0;
  virtual void OnTxtFileCompleted(const std::string& dialogPath) = 0;
};

class ITxtCommandEngine {
 public:
  virtual ~ITxtCommandEngine() = default;
  // Parses the macros text and the script and runs the script. A script with parse errors
  // runs nothing: each error is logged and returned, and onFinished is called once, as for
  // an empty script.
  virtual std::vector<TxtParseError> Launch(const std::string& entireText, std::function<void()> onFinished,
                                            const std::string& id) = 0;
  // The text asset at that path (inside the assets root), launched with the path as id.
  virtual std::vector<TxtParseError> LaunchFromFile(const std::string& filename, std::function<void()> onFinished) = 0;
};

class ITargetable {
 public:
  virtual ~ITargetable() = default;
  virtual const std::string& SceneName() const = 0;
  virtual const std::string& KeyId() const = 0;
  virtual platform::Transform* Transform() const = 0;
  virtual void SetKey(const std::string& keyId) = 0;
};

// Objects published under a key (exact, case-sensitive); the first holder of a key keeps it.
class ITargetableService {
 public:
  virtual ~ITargetableService() = default;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void Register(const std::string& keyId, ITargetable* targetable) = 0;
  virtual void Unregister(const std::string& keyId) = 0;
  virtual ITargetable* GetTarget(const std::string& keyId) const = 0;
  virtual bool HasTarget(const std::string& keyId) const = 0;
};

class ITxtCommandsCameraService {
 public:
  virtual ~ITxtCommandsCameraService() = default;
  virtual void CenterOn(const platform::Vec3& point, float time) = 0;
  virtual void Lock() = 0;
  virtual void LockOnElement(platform::SceneObject* target) = 0;
  virtual void Unlock() = 0;
  virtual void ZoomTo(float zoom, float time) = 0;
};

class ITxtCommandsSelectService {
 public:
  virtual ~ITxtCommandsSelectService() = default;
  // Taps on the UI and in the world reach only objects of exactly that name.
  virtual void Lock(const std::string& name) = 0;
};

class ITxtCommandPointerService {
 public:
  virtual ~ITxtCommandPointerService() = default;
  // type 0 is the hand's dynamic look, any other its static one.
  virtual void PointToInterface(platform::Transform* transform, const platform::Vec2& offset, int type,
                                std::function<void()> callback) = 0;
  virtual void PointToWorld(platform::Transform* transform, const platform::Vec3& offset, int type,
                            std::function<void()> callback) = 0;
  virtual void FollowWorldObject(platform::SceneObject* worldObject, const platform::Vec3& offset,
                                 std::function<void()> callback) = 0;
  // Hides both hands; the callback runs once for each.
  virtual void HidePointers(std::function<void()> callback) = 0;
};

}  // namespace modules::guidance
