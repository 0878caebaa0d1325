#pragma once
// Makes the framework's start-up components known to content by type name: the task
// components, the kernel and its scenes, the restart manager, the login task, the
// installers and the project context, the profile controller, the splash screen with its
// popups and start-up steps, and the UI components their screens are made of.
// Call once at start; again is harmless.
namespace framework {

void RegisterKernelComponents();

}  // namespace framework
