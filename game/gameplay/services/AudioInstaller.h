#pragma once
// Binds the game's sound-effect and music services in a container, for code that takes
// them by injection rather than through the audio system. The services it makes play
// through players of their own under the installer's object.
#include "game/gameplay/services/AudioSystem.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class AudioInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  MusicSettings musicSettings;
  SoundSettings soundSettings;

  static void Describe(platform::serial::Fields<AudioInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace game
