#pragma once
// Makes the framework's start-up components known to content by type name: the task
// components, the kernel and its scenes, the restart manager, the login task, the
// installers and the project context, and the profile controller.
// Call once at start; again is harmless.
namespace framework {

void RegisterKernelComponents();

}  // namespace framework
