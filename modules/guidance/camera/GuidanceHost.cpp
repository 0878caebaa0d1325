/*
 * Ties the two services to a scene component's life: bindings go out, services come in by
 * injection, and start, frame and destruction are passed on to them. Selections travel back
 * through a listener held by the container. Either service may be absent, so each use checks for
 * null.
 */
#include "modules/guidance/camera/GuidanceHost.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace modules::guidance {
namespace {

// Held by the container, which may outlive the host: it forwards only while the host lives.
class HostListener final : public ISelectServiceEventsListener {
 public:
  explicit HostListener(GuidanceHost& host) : _host(&host) {}
  void OnSceneObjectSelected(platform::SceneObject& sceneObject) override {
    if (GuidanceHost* host = _host.Get()) host->OnSceneObjectSelected(sceneObject);
  }

 private:
  platform::Ref<GuidanceHost> _host;
};

}  // namespace

void GuidanceHost::InstallBindings(platform::di::Container& container) {
  container.Bind<ISelectServiceEventsListener>().FromInstance(std::make_shared<HostListener>(*this));
}

void GuidanceHost::Inject(platform::di::Container& container) {
  _camera = container.TryResolve<ICameraService>();
  _select = container.TryResolve<ISelectService>();
}

void GuidanceHost::OnStart() {
  // One missing module is reported, but the other is still initialized and used.
  if (!_camera || !_select)
    platform::Log::Error("'" + Owner().Path() + "': the camera and select modules are not both installed");
  if (_camera) _camera->Initialize();
  if (_select) _select->Initialize();
  _started = true;
}

void GuidanceHost::OnFrame() {
  // The flag keeps the camera service from ticking before Initialize.
  if (_started && _camera) _camera->Tick(platform::Time::DeltaTime());
}

void GuidanceHost::OnDestroyed() {
  // Without a start nothing was initialized, so there is nothing to dispose.
  if (!_started) return;
  if (_select) _select->Dispose();
  if (_camera) _camera->Dispose();
}

void GuidanceHost::OnSceneObjectSelected(platform::SceneObject& sceneObject) {
  ++_selections;
  // The path is kept as text, so it stays readable after the object is destroyed.
  _lastSelection = sceneObject.Path();
  platform::Log::Info("#Guidance# Selected '" + _lastSelection + "'");
}

}  // namespace modules::guidance
