#pragma once
// The game-wide owner of music and sound effects; everything is played by name through
// it. Two services play through two audio sources and two mixer groups; their volumes are
// kept in the preferences store and applied to the mixer in decibels, and a mute switch
// in the preferences store silences both.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/audio/ISoundService.h"
#include "game/core/AudioClipConstants.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"

namespace platform {
class AudioMixer;
class AudioSource;
}  // namespace platform

namespace game {

class IMusicService {
 public:
  virtual ~IMusicService() = default;
  virtual bool IsMuted() const = 0;
  virtual void IsMuted(bool muted) = 0;
  virtual float Volume() const = 0;
  virtual void Volume(float volume) = 0;
  virtual void PlayMusic() = 0;
  virtual void PlayMusicOneShot(const platform::AudioClip* song) = 0;
  virtual void PlayMusicInLoop(std::string_view musicName) = 0;
  virtual void SetPlayingSpeed(float newSpeed) = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void StopMusic() = 0;
};

// The sound-effect service's interface lives in the framework, for the modules too.
using ISoundService = framework::Audio::ISoundService;

// A clip as the audio settings register it: headless a clip is its name and length.
struct AudioClipEntry {
  std::string name;
  float length = 0;
  static void Describe(platform::serial::Fields<AudioClipEntry>& f);
};

struct AudioMixerGroupEntry {
  std::string name;
  std::string volumeParameter;
  static void Describe(platform::serial::Fields<AudioMixerGroupEntry>& f);
};

struct MusicSettings {
  std::string mixer;               // mixer group; its mixer exposes "MusicVolume"
  bool loop = true;                // the music source's own loop setting
  std::vector<std::string> songs;  // clip names
  static void Describe(platform::serial::Fields<MusicSettings>& f);
};

struct SoundSettings {
  std::string mixer;  // mixer group; its mixer exposes "EffectsVolume"
  std::vector<std::string> clips;
  static void Describe(platform::serial::Fields<SoundSettings>& f);
};

// "Settings/AudioSettings": the clips, the mixer and the services' default settings.
struct AudioSettings {
  static constexpr std::string_view PATH = "Settings/AudioSettings";
  std::vector<AudioClipEntry> clips;
  std::vector<AudioMixerGroupEntry> mixerGroups;
  MusicSettings musicSettings;
  SoundSettings soundSettings;
  static void Describe(platform::serial::Fields<AudioSettings>& f);
  // Registers the clips and builds the mixer's groups and parameters.
  void Apply(platform::AudioMixer& mixer) const;
};

// Volume handling shared by both services: the saved value under the service's key, the
// applied value, and the mixer parameter of the same name in decibels.
class VolumeControl {
 public:
  VolumeControl(std::string_view key, platform::AudioMixer* mixer) : _key(key), _mixer(mixer) {}
  float SavedVolume() const;
  bool IsMuted() const { return SavedVolume() <= 0; }
  void SetMuted(bool muted);
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float MixerDecibels() const { return _decibels; }
  // 20 ln(clamp(v) * 0.999 + 0.001): 0 dB at 1, about -138 dB at 0.
  static float ToDecibels(float volume);
  void SetMixerOnly(float volume);

 private:
  std::string_view _key;
  platform::AudioMixer* _mixer;
  float _volume = 1;
  float _decibels = 0;
};

class MusicService : public IMusicService, public platform::di::IInitializable {
 public:
  static constexpr std::string_view VOLUME_ATTRIBUTE = "MusicVolume";
  static constexpr float FADE_SECONDS = 1;

  MusicService(MusicSettings settings, platform::AudioSource* player, platform::AudioMixer* mixer);
  ~MusicService() override;
  MusicService(const MusicService&) = delete;
  MusicService& operator=(const MusicService&) = delete;

  void Initialize() override { Volume(_control.SavedVolume()); }
  bool IsMuted() const override { return _control.IsMuted(); }
  void IsMuted(bool muted) override { _control.SetMuted(muted); }
  float Volume() const override { return _control.Volume(); }
  void Volume(float volume) override { _control.SetVolume(volume); }
  void PlayMusic() override;
  void PlayMusicOneShot(const platform::AudioClip* song) override;
  void PlayMusicInLoop(std::string_view musicName) override;
  void SetPlayingSpeed(float newSpeed) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;

  // The source's clip name, empty before any music.
  const std::string& CurrentTrack() const;
  bool IsPlaying() const;
  float PlayingSpeed() const;
  int SongIndex() const { return _songIndex; }
  const VolumeControl& Control() const { return _control; }
  platform::AudioSource* Player() const { return _player.Get(); }

  MusicSettings settings;

 private:
  void CrossFadeTo(const platform::AudioClip* song, bool logCrossfade);
  void PlaySong(const platform::AudioClip* song);
  platform::tween::Tween Fade(float from, float to);
  void KillTweens();

  platform::Ref<platform::AudioSource> _player;
  VolumeControl _control;
  int _songIndex = 0;
  platform::tween::Tween _loopSequence;
  platform::tween::Tween _fade;
};

class SoundService : public ISoundService, public platform::di::IInitializable {
 public:
  static constexpr std::string_view VOLUME_ATTRIBUTE = "EffectsVolume";

  SoundService(SoundSettings settings, platform::AudioSource* player, platform::AudioMixer* mixer);

  void Initialize() override { Volume(_control.SavedVolume()); }
  bool IsMuted() const override { return _control.IsMuted(); }
  void IsMuted(bool muted) override { _control.SetMuted(muted); }
  float Volume() const override { return _control.Volume(); }
  void Volume(float volume) override { _control.SetVolume(volume); }
  void PlaySound(std::string_view soundName) override;
  // The mixer level only: neither saved nor kept.
  void SetSoundsVolume(float volume) { _control.SetMixerOnly(volume); }
  static float ConvertAttenuationToVolume(float attenuation) { return (attenuation + 0.8f) * (attenuation + 0.8f); }

  const VolumeControl& Control() const { return _control; }
  platform::AudioSource* Player() const { return _player.Get(); }

  SoundSettings settings;

 private:
  platform::Ref<platform::AudioSource> _player;
  VolumeControl _control;
};

class AudioSystem : public platform::Component {
 public:
  static constexpr std::string_view PLAYER_PREFS_KEY = "pellory_sound_muted_83743e38637ebd38f1a705f79eaca634";

  static AudioSystem* Instance();

  // Completed from the audio settings asset with the names the object does not list.
  MusicSettings musicSettings;
  SoundSettings soundSettings;

  game::SoundService* SoundService() const { return _soundService.get(); }
  game::MusicService* MusicService() const { return _musicService.get(); }

  void Mute();
  void Unmute();
  void Toogle();

  static void Describe(platform::serial::Fields<AudioSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::unique_ptr<game::SoundService> _soundService;
  std::unique_ptr<game::MusicService> _musicService;
};

// Scene components that play from content.
class PlayGameMusic : public platform::Component {
 public:
  std::string _musicName;
  static void Describe(platform::serial::Fields<PlayGameMusic>& f);

 protected:
  void OnStart() override;
};

class PlaySoundWhenEnabled : public platform::Component {
 public:
  std::string _soundName;
  static void Describe(platform::serial::Fields<PlaySoundWhenEnabled>& f);

 protected:
  void OnEnabled() override;
};

class PelloryAudioSource : public platform::Component {
 public:
  std::string clipName;
  bool playOnCreated = true;  // authored, not read
  void Play();
  static void Describe(platform::serial::Fields<PelloryAudioSource>& f);

 protected:
  void OnCreated() override { Play(); }
};

class PlayMusic : public platform::Component, public platform::di::IInjectable {
 public:
  bool useCustomSong = false;
  std::string song;  // clip name
  // The music service to use; the audio system's when none is injected.
  IMusicService* musicService = nullptr;
  static void Describe(platform::serial::Fields<PlayMusic>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void OnStart() override;

 private:
  std::shared_ptr<IMusicService> _injected;
};

// Registers the audio scene components for content.
void RegisterAudioComponents();

}  // namespace game
