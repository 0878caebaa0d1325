#pragma once
// Makes the bridge's components known to content ("CoreService",
// "PelloryGameDataInstaller"). Call once at start, with the framework's
// RegisterKernelComponents; again is harmless.
namespace game {

void RegisterBridgeComponents();

}  // namespace game
