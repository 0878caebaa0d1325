/*
 * Declares the audio owner, its two services and the volume logic they share. Callers reach a
 * service through AudioSystem and ask for a clip by name; the service checks the name against its
 * settings and records the outcome as plain state. Muting goes from AudioSystem to both services
 * and on to each one's VolumeControl, whose saved value decides whether the service counts as
 * muted.
 */
#pragma once
// The game-wide owner of music and sound effects; everything is played by name through
// it. Headless it keeps the state a player would hear: the track, its speed, the effects
// played.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/shell/AudioClipConstants.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

// IsMuted and Volume are overloaded: without an argument they read, with one they set.
class IMusicService {
 public:
  virtual ~IMusicService() = default;
  virtual bool IsMuted() const = 0;
  virtual void IsMuted(bool muted) = 0;
  virtual float Volume() const = 0;
  virtual void Volume(float volume) = 0;
  virtual void PlayMusicInLoop(std::string_view musicName) = 0;
  virtual void SetPlayingSpeed(float newSpeed) = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void StopMusic() = 0;
};

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual bool IsMuted() const = 0;
  virtual void IsMuted(bool muted) = 0;
  virtual float Volume() const = 0;
  virtual void Volume(float volume) = 0;
  virtual void PlaySound(std::string_view soundName) = 0;
};

struct MusicSettings {
  std::vector<std::string> songs;  // clip names
  static void Describe(platform::serial::Fields<MusicSettings>& f);
};

struct SoundSettings {
  std::vector<std::string> clips;
  static void Describe(platform::serial::Fields<SoundSettings>& f);
};

// Volume handling shared by both services: the saved value under the service's key, the
// applied value, and the mixer level in decibels.
class VolumeControl {
 public:
  explicit VolumeControl(std::string_view key) : _key(key) {}
  float SavedVolume() const;
  // There is no separate mute flag: the answer comes from the preferences on each call, and a key
  // not stored yet reads as 1, so not muted.
  bool IsMuted() const { return SavedVolume() <= 0; }
  void SetMuted(bool muted);
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float MixerDecibels() const { return _decibels; }
  static float ToDecibels(float volume);

 private:
  // Not owned: the characters must outlive this object, which holds for the string constants the
  // two services pass.
  std::string_view _key;
  // Starts at full volume without consulting the preferences; a saved mute takes effect once
  // SetMuted or SetVolume runs.
  float _volume = 1;
  float _decibels = 0;
};

class MusicService : public IMusicService {
 public:
  static constexpr std::string_view VOLUME_ATTRIBUTE = "MusicVolume";
  // Takes the settings by value, so later changes to AudioSystem::musicSettings do not reach a
  // service already built.
  explicit MusicService(MusicSettings settings) : settings(std::move(settings)) {}

  bool IsMuted() const override { return _control.IsMuted(); }
  void IsMuted(bool muted) override { _control.SetMuted(muted); }
  float Volume() const override { return _control.Volume(); }
  void Volume(float volume) override { _control.SetVolume(volume); }
  void PlayMusicInLoop(std::string_view musicName) override;
  // The speed carries over to the next track, since PlayMusicInLoop does not reset it.
  void SetPlayingSpeed(float newSpeed) override { _speed = newSpeed; }
  void PauseMusic() override { _paused = true; }
  void ResumeMusic() override { _paused = false; }
  // Leaves the track name as it was, so CurrentTrack can still name music that is no longer
  // playing.
  void StopMusic() override {
    _playing = false;
    _paused = false;
  }

  const std::string& CurrentTrack() const { return _track; }
  bool IsPlaying() const { return _playing && !_paused; }
  float PlayingSpeed() const { return _speed; }
  int TimesStarted() const { return _starts; }
  const VolumeControl& Control() const { return _control; }

  MusicSettings settings;

 private:
  VolumeControl _control{VOLUME_ATTRIBUTE};
  std::string _track;
  bool _playing = false;
  bool _paused = false;
  float _speed = 1;
  // Counts accepted starts, a restart of the current track included; a name missing from the
  // settings does not count.
  int _starts = 0;
};

class SoundService : public ISoundService {
 public:
  static constexpr std::string_view VOLUME_ATTRIBUTE = "EffectsVolume";
  explicit SoundService(SoundSettings settings) : settings(std::move(settings)) {}

  bool IsMuted() const override { return _control.IsMuted(); }
  void IsMuted(bool muted) override { _control.SetMuted(muted); }
  float Volume() const override { return _control.Volume(); }
  void Volume(float volume) override { _control.SetVolume(volume); }
  void PlaySound(std::string_view soundName) override;

  // Effects played so far, in order (a record of what a player would have heard).
  const std::vector<std::string>& Played() const { return _played; }
  const VolumeControl& Control() const { return _control; }

  SoundSettings settings;

 private:
  VolumeControl _control{VOLUME_ATTRIBUTE};
  std::vector<std::string> _played;
};

class AudioSystem : public platform::Component {
 public:
  // Holds 1 for audible and 0 for muted, the reverse of what the text of the key suggests.
  static constexpr std::string_view PLAYER_PREFS_KEY = "pellory_sound_muted_83743e38637ebd38f1a705f79eaca634";

  static AudioSystem* Instance();

  MusicSettings musicSettings;
  SoundSettings soundSettings;

  // Null until OnCreated has claimed the instance, and still null afterwards if the claim was
  // refused. The game:: prefix is needed because inside this class the bare name means this
  // method.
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

}  // namespace game
