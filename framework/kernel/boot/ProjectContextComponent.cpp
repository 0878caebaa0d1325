/*
 * Builds the project container when its component is created, drives it on each frame and resets
 * it when the component is destroyed. OnCreated puts one internal installer ahead of the listed
 * ones and hands them all to ProjectContext::Create; the internal one binds the initializer that
 * injects the scene's objects. The _built flag ties the hooks together: a component that found a
 * context in place, or whose Create threw, neither ticks nor resets anything.
 */
#include "framework/kernel/boot/ProjectContextComponent.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/di/Context.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"

namespace framework {
namespace {

// Bound first, so its Initialize runs before every other service's: it injects the
// scene's components once every binding exists and before the kernel starts its tasks.
class SceneInjector final : public platform::di::IInitializable {
 public:
  SceneInjector(platform::Ref<platform::SceneObject> root, platform::Scene* scene, platform::di::Container& container)
      : _root(root), _scene(scene), _container(container) {}

  void Initialize() override {
    // The kept root is injected first and by itself; the loop below skips it, so its tree is not
    // injected twice when the scene still lists it.
    if (platform::SceneObject* root = _root.Get()) platform::di::EngineInjection::InjectTree(*root, _container);
    if (!_scene || !_scene->IsLoaded()) return;
    for (const auto& other : _scene->RootObjects())
      if (other.get() != _root.Get()) platform::di::EngineInjection::InjectTree(*other, _container);
  }

 private:
  platform::Ref<platform::SceneObject> _root;
  platform::Scene* _scene;  // used only inside the container's initialization, within this creation hook
  platform::di::Container& _container;
};

}  // namespace

void ProjectContextComponent::OnCreated() {
  if (platform::di::ProjectContext::Exists()) {
    platform::Log::Warning("#Kernel# A project context exists already; '" + Owner().Name() + "' builds nothing");
    return;
  }
  platform::Engine& engine = Owner().GetEngine();
  platform::di::EngineInjection::Of(engine);  // later batches are injected with the project container
  platform::Scene* scene = Owner().GetScene();
  // Climbs to the topmost parent so that the whole tree around this component outlives scene
  // loads.
  platform::SceneObject* top = &Owner();
  while (top->Parent()) top = top->Parent();
  engine.DontDestroyOnLoad(*top);
  platform::Ref<platform::SceneObject> root(top);

  platform::di::MethodInstaller injection([root, scene](platform::di::Container& container) {
    container.Bind<SceneInjector>().FromInstance(std::make_shared<SceneInjector>(root, scene, container));
  });
  // Holds plain pointers, the first to a local, so the list is good only during this call.
  std::vector<platform::di::IInstaller*> list{&injection};
  for (const auto& installer : installers) {
    if (platform::di::IInstaller* i = installer.Get()) list.push_back(i);
    else platform::Log::Error("#Kernel# '" + Owner().Name() + "' lists an installer that does not exist");
  }
  try {
    platform::di::ProjectContext::Create(list);
    // Reached only when Create returned; after a throw the later hooks stay idle.
    _built = true;
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("#Kernel# The project context could not be built: ") + error.what());
  }
}

void ProjectContextComponent::OnFrame() {
  if (_built) platform::di::ProjectContext::Instance().Tick();
}

void ProjectContextComponent::OnLateFrame() {
  if (_built) platform::di::ProjectContext::Instance().LateTick();
}

void ProjectContextComponent::OnDestroyed() {
  if (!_built) return;
  // Cleared before Reset, so a throw there cannot lead to another tick or reset.
  _built = false;
  try {
    platform::di::ProjectContext::Reset();
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("#Kernel# The project context could not be torn down: ") + error.what());
  }
}

}  // namespace framework
