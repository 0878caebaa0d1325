#pragma once
// Contexts own the containers of the game: one project context per process, and a scene
// context per loaded scene whose container's parent is the project container. A context
// runs its installers in order, then initializes its container.
#include <initializer_list>
#include <span>

#include "platform/di/Container.h"

namespace platform::di {

class ProjectContext {
 public:
  ProjectContext() = delete;

  // Throws MisuseError when one exists. When an installer or an Initialize hook throws,
  // no project context is left behind.
  static Container& Create(std::span<IInstaller* const> installers);
  static Container& Create(std::initializer_list<IInstaller*> installers = {}) {
    return Create(std::span<IInstaller* const>(installers.begin(), installers.size()));
  }
  // Throws MisuseError when none exists.
  static Container& Instance();
  // True from the start of Create, installers included, until Reset.
  static bool Exists();
  // True while the project's installers run.
  static bool IsInstalling();
  // Disposes and destroys the project context; nothing when there is none. Throws
  // MisuseError while installing or while scene contexts still hang from it.
  static void Reset();
};

class SceneContext {
 public:
  // The parent is the project container when a project context exists, else none.
  explicit SceneContext(std::span<IInstaller* const> installers);
  explicit SceneContext(std::initializer_list<IInstaller*> installers = {})
      : SceneContext(std::span<IInstaller* const>(installers.begin(), installers.size())) {}
  SceneContext(const SceneContext&) = delete;
  SceneContext& operator=(const SceneContext&) = delete;

  Container& GetContainer() { return _container; }

 private:
  Container _container;
};

}  // namespace platform::di
