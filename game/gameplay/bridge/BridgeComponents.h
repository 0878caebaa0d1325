#pragma once
// Makes the bridge's components known to content ("CoreService",
// "PelloryGameDataInstaller", "PelloryTaskSetBiGameEventDataProvider", "InitLocale",
// "SetWelcomeMsg", "AdvertisingTrackingService", "NativeReviewRequest"), and the
// installers of the framework services the core scene holds ("DIBiGameEventInstaller",
// "DIAnalyticsControllerInstaller", the server layer's and the clans'). Call once at start, with the framework's
// RegisterKernelComponents; again is harmless.
namespace game {

void RegisterBridgeComponents();

}  // namespace game
