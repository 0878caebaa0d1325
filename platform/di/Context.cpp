/*
 * Holds the one project container of the process in a function-local pointer and hangs scene
 * containers from it when it exists. Create fills the pointer before the installers run, so they
 * can already reach the project through Instance. Reset empties it again, but refuses while
 * installers run or child containers remain.
 */
#include "platform/di/Context.h"

#include <memory>

namespace platform::di {
namespace {

std::unique_ptr<Container>& Project() {
  static std::unique_ptr<Container> project;
  return project;
}

}  // namespace

Container& ProjectContext::Create(std::span<IInstaller* const> installers) {
  std::unique_ptr<Container>& project = Project();
  if (project) throw MisuseError("di: the project context already exists");
  project = std::make_unique<Container>();
  try {
    project->Install(installers);
    project->Initialize();
  } catch (...) {
    // Gone before its services dispose, so they see no half-built project.
    std::unique_ptr<Container> failed = std::move(project);
    // The pointer is already null when unwinding destroys the failed container, so Exists is false
    // and a later Create can succeed.
    throw;
  }
  return *project;
}

Container& ProjectContext::Instance() {
  std::unique_ptr<Container>& project = Project();
  if (!project) throw MisuseError("di: there is no project context; call ProjectContext::Create first");
  return *project;
}

bool ProjectContext::Exists() { return Project() != nullptr; }

bool ProjectContext::IsInstalling() { return Exists() && Project()->IsInstalling(); }

void ProjectContext::Reset() {
  std::unique_ptr<Container>& project = Project();
  if (!project) return;
  if (project->IsInstalling()) throw MisuseError("di: ProjectContext::Reset while the project installs");
  if (project->ChildCount() > 0) {
    throw MisuseError("di: ProjectContext::Reset while " + std::to_string(project->ChildCount()) +
                      " scene context(s) still use it");
  }
  // Disposed while still reachable, so disposing services can reach the project.
  std::unique_ptr<Container> doomed;
  try {
    project->Dispose();
  } catch (...) {
    // A throwing Dispose still empties the pointer, so the project context is gone either way and
    // the caller gets the exception.
    doomed = std::move(project);
    throw;
  }
  doomed = std::move(project);
}

SceneContext::SceneContext(std::span<IInstaller* const> installers)
    : _container(ProjectContext::Exists() ? &ProjectContext::Instance() : nullptr) {
  // If either call throws, no SceneContext exists, and the already built container is destroyed as
  // a member.
  _container.Install(installers);
  _container.Initialize();
}

}  // namespace platform::di
