/*
 * Lets guidance commands drive the camera, selection and pointers through their own narrow
 * interfaces instead of the modules' services. Each adapter takes shared ownership of its services
 * in the constructor and forwards calls to them, keeping no other state.
 */
#pragma once
// The commands' adapters over the camera, select and pointer modules.
#include <memory>
#include <tuple>

#include "modules/guidance/camera/ICameraService.h"
#include "modules/guidance/camera/ISelectService.h"
#include "modules/guidance/commands/TxtCommandPorts.h"
#include "modules/guidance/pointers/IPointerServices.h"
#include "platform/di/Container.h"

namespace modules::guidance {

// Passes camera orders on unchanged. A caller of CenterOn gets no sign that the move has ended, so
// a script that must wait has to do so by other means.
class TxtCommandsCameraService : public ITxtCommandsCameraService {
 public:
  using Interfaces = std::tuple<ITxtCommandsCameraService>;
  using Dependencies = platform::di::Deps<ICameraService>;
  explicit TxtCommandsCameraService(std::shared_ptr<ICameraService> cameraService) : _camera(std::move(cameraService)) {}

  // The move is not waited for: its awaitable is dropped.
  void CenterOn(const platform::Vec3& point, float time) override { (void)_camera->CenterOn(point, time); }
  void Lock() override { _camera->Lock(); }
  // The target pointer is handed on as it is; the adapter neither checks nor keeps it.
  void LockOnElement(platform::SceneObject* target) override { _camera->LockOnElement(target); }
  void Unlock() override { _camera->Unlock(); }
  void ZoomTo(float zoom, float time) override { _camera->ZoomTo(zoom, time); }

 private:
  std::shared_ptr<ICameraService> _camera;
};

// Exposes just the lock by name from the selection service.
class TxtCommandsSelectService : public ITxtCommandsSelectService {
 public:
  using Interfaces = std::tuple<ITxtCommandsSelectService>;
  using Dependencies = platform::di::Deps<ISelectService>;
  explicit TxtCommandsSelectService(std::shared_ptr<ISelectService> selectService) : _select(std::move(selectService)) {}

  void Lock(const std::string& name) override { _select->Lock(name); }

 private:
  std::shared_ptr<ISelectService> _select;
};

// Joins two services behind one interface: the method called, not the type argument, decides which
// pointer appears.
class TxtCommandPointerService : public ITxtCommandPointerService {
 public:
  using Interfaces = std::tuple<ITxtCommandPointerService>;
  using Dependencies = platform::di::Deps<IScreenPointerService, IWorldPointerService>;
  // The parameters follow the order of the types listed in Dependencies; change both together.
  TxtCommandPointerService(std::shared_ptr<IScreenPointerService> screen, std::shared_ptr<IWorldPointerService> world)
      : _screen(std::move(screen)), _world(std::move(world)) {}

  void PointToInterface(platform::Transform* transform, const platform::Vec2& offset, int type,
                        std::function<void()> callback) override;
  void PointToWorld(platform::Transform* transform, const platform::Vec3& offset, int type,
                    std::function<void()> callback) override;
  void FollowWorldObject(platform::SceneObject* worldObject, const platform::Vec3& offset,
                         std::function<void()> callback) override;
  // The callback is given to both services, so it can run twice; a caller must cope with the
  // second run.
  void HidePointers(std::function<void()> callback) override;

 private:
  std::shared_ptr<IScreenPointerService> _screen;
  std::shared_ptr<IWorldPointerService> _world;
};

}  // namespace modules::guidance
