/*
 * Plays music and sound effects by clip name and keeps the mute choice in the preferences.
 * AudioSystem builds both services once it has claimed the global instance, then applies the
 * stored switch to them. Each service leaves muting to its own VolumeControl, which saves 0 or 1
 * under its key and derives the applied volume from it.
 */
#include "game/gameplay/shell/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace game {

using platform::Preferences;

void MusicSettings::Describe(platform::serial::Fields<MusicSettings>& f) { f("songs", &MusicSettings::songs); }
void SoundSettings::Describe(platform::serial::Fields<SoundSettings>& f) { f("clips", &SoundSettings::clips); }

float VolumeControl::SavedVolume() const { return Preferences::Current().GetFloat(_key, 1.0f); }

// The preference has to be written before SetVolume, which reads it back: in the other order,
// unmuting would still see the saved 0 and stay silent.
void VolumeControl::SetMuted(bool muted) {
  const float value = muted ? 0.0f : 1.0f;
  Preferences::Current().SetFloat(_key, value);
  SetVolume(value);
}

// A saved 0 wins over the requested volume, so asking for 0.5 while muted applies 0. The request
// itself is not saved.
void VolumeControl::SetVolume(float volume) {
  _volume = SavedVolume() <= 0 ? 0.0f : volume;
  _decibels = ToDecibels(_volume);
}

// The 0.001 offset keeps the logarithm finite at volume 0, and the 0.999 factor brings volume 1 to
// about 1, where the result is about 0.
float VolumeControl::ToDecibels(float volume) {
  return 20.0f * std::log(std::clamp(volume, 0.0f, 1.0f) * 0.999f + 0.001f);
}

void MusicService::PlayMusicInLoop(std::string_view musicName) {
  // A name without a clip leaves the current music playing.
  if (std::find(settings.songs.begin(), settings.songs.end(), musicName) == settings.songs.end()) return;
  _track.assign(musicName);
  _playing = true;
  _paused = false;
  ++_starts;
}

void SoundService::PlaySound(std::string_view soundName) {
  if (std::find(settings.clips.begin(), settings.clips.end(), soundName) == settings.clips.end()) {
    platform::Log::Error("#Audio# No audio clip with name " + std::string(soundName) +
                         " found in sound settings. Ignoring play operation.");
    return;
  }
  // A bounded history: enough for tests and logs, never a growing buffer.
  if (_played.size() >= 256) _played.erase(_played.begin(), _played.begin() + 128);
  _played.emplace_back(soundName);
}

AudioSystem* AudioSystem::Instance() { return platform::Instance<AudioSystem>::Get(); }

void AudioSystem::Describe(platform::serial::Fields<AudioSystem>& f) {
  f("musicSettings", &AudioSystem::musicSettings);
  f("soundSettings", &AudioSystem::soundSettings);
}

// Both services must exist before Mute or Unmute runs, since those dereference them. With nothing
// stored yet, the default of 1 starts the game audible.
void AudioSystem::OnCreated() {
  if (!platform::Instance<AudioSystem>::Claim(*this, true)) return;
  _soundService = std::make_unique<game::SoundService>(soundSettings);
  _musicService = std::make_unique<game::MusicService>(musicSettings);
  if (Preferences::Current().GetInt(PLAYER_PREFS_KEY, 1) == 1) Unmute();
  else Mute();
}

void AudioSystem::OnDestroyed() { platform::Instance<AudioSystem>::Release(*this); }

void AudioSystem::Mute() {
  _musicService->IsMuted(true);
  _soundService->IsMuted(true);
  Preferences::Current().SetInt(PLAYER_PREFS_KEY, 0);
}

void AudioSystem::Unmute() {
  _musicService->IsMuted(false);
  _soundService->IsMuted(false);
  Preferences::Current().SetInt(PLAYER_PREFS_KEY, 1);
}

// Mutes unless both services are already muted, so a mixed state turns silent first.
void AudioSystem::Toogle() {
  if (_musicService->IsMuted() && _soundService->IsMuted()) Unmute();
  else Mute();
}

}  // namespace game
