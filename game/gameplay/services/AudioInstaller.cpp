/*
 * Puts shared copies of both settings into the container, then binds each service interface to a
 * factory. When a factory runs, it resolves its settings, makes an audio source on a new child
 * object of the installer's, and builds the service around that source and the engine's mixer.
 * AsSingle keeps one service for each interface, and so one player. The settings must be filled in
 * before the bindings are installed.
 */
#include "game/gameplay/services/AudioInstaller.h"

#include <memory>

#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/Serial.h"

namespace game {

void AudioInstaller::Describe(platform::serial::Fields<AudioInstaller>& f) {
  f("musicSettings", &AudioInstaller::musicSettings);
  f("soundSettings", &AudioInstaller::soundSettings);
}

void AudioInstaller::InstallBindings(platform::di::Container& container) {
  // A copy is taken here, so later changes to the installer's fields do not reach the services.
  container.Bind<MusicSettings>().FromInstance(std::make_shared<MusicSettings>(musicSettings));
  container.Bind<SoundSettings>().FromInstance(std::make_shared<SoundSettings>(soundSettings));
  // The players are made with the services, under this object, so they live as long.
  platform::Ref<platform::Transform> root = platform::Ref<platform::Transform>(&GetTransform());
  // Holds the parent by Ref because a factory can run after InstallBindings has returned. With the
  // parent gone it gives null, which the services check for before playing.
  auto player = [root](const char* name, const std::string& group, bool loop) -> platform::AudioSource* {
    platform::Transform* parent = root.Get();
    if (!parent) return nullptr;
    platform::SceneObject& object = parent->Owner().GetEngine().CreateObject(name, parent);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    source.outputGroup = group;
    return &source;
  };
  platform::Engine* engine = &Owner().GetEngine();
  container.Bind<ISoundService>()
      .FromMethod([player, engine](platform::di::Container& c) {
        auto settings = c.Resolve<SoundSettings>();
        return std::make_shared<SoundService>(*settings, player("Effects", settings->mixer, false),
                                              &engine->Module<platform::AudioMixer>());
      })
      .AsSingle();
  container.Bind<IMusicService>()
      .FromMethod([player, engine](platform::di::Container& c) {
        auto settings = c.Resolve<MusicSettings>();
        return std::make_shared<MusicService>(*settings, player("Music", settings->mixer, settings->loop),
                                              &engine->Module<platform::AudioMixer>());
      })
      .AsSingle();
}

}  // namespace game
