/*
 * Plays sounds as positions that move with unscaled time: one main clip and a list of one-shots,
 * under a common pause flag. Play and PlayOneShot refuse a disabled source, set the state, log the
 * play and start ticking; Advance moves the positions and ends the ticking once nothing is left.
 * Volume and group level are logged as they stand at the play, while Advance reads pitch and loop
 * afresh on each tick.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/AudioLog.h"
#include "platform/media/AudioMixer.h"

namespace platform {

AudioSource::~AudioSource() = default;

// Room for overlapping one-shots from the start, so playing them allocates nothing.
AudioSource::AudioSource() { _oneShots.reserve(32); }

void AudioSource::OnEnabled() {
  // The modules a play needs exist before the first one, which then allocates nothing.
  Engine& engine = Owner().GetEngine();
  engine.Module<MediaModule>();
  engine.Module<AudioLog>();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() { StopAll(true); }

bool AudioSource::CanPlay(const char* operation) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("audio source on '") + Owner().Name() + "': " + operation + " on a disabled source");
  return false;
}

void AudioSource::Record(const AudioClip& sound, float volumeScale, bool oneShot) {
  Engine& engine = Owner().GetEngine();
  AudioLog& log = engine.Module<AudioLog>();
  // Filled in place: every field, since the entry may be an old one reused.
  AudioPlay& play = log.NextPlay();
  play.clip = sound.name;
  play.source = Owner().Name();
  // Volume 0.8 with a scale of 0.5 is logged as 0.4. Mute only zeroes the logged volume; the sound
  // still runs its time.
  play.volume = mute ? 0.0f : volume * volumeScale;
  play.pitch = pitch;
  play.oneShot = oneShot;
  play.loop = !oneShot && loop;
  play.group = outputGroup;
  play.groupDb = 0;
  if (!outputGroup.empty()) {
    AudioMixer& mixer = engine.Module<AudioMixer>();
    if (!mixer.HasGroup(outputGroup))
      Log::Warning("audio source on '" + Owner().Name() + "': unknown mixer group '" + outputGroup + "'");
    play.groupDb = mixer.GroupVolumeDb(outputGroup);
  }
  log.Played(*this);
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("audio source on '" + Owner().Name() + "': Play without a clip");
    return;
  }
  if (!CanPlay("Play")) return;
  _clipPlaying = true;
  _position = 0;
  // The flag also covers the one-shots, so a new Play resumes those that were paused.
  _paused = false;
  Record(*clip, 1, false);
  StartTicking(Owner().GetEngine());
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("audio source on '" + Owner().Name() + "': PlayOneShot without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  // Only the pointer is kept, and Advance reads the length through it, so the clip must outlive
  // the voice.
  _oneShots.push_back({oneShot, 0});
  Record(*oneShot, volumeScale, true);
  // During a pause the new one-shot waits at 0 until UnPause or Play starts the ticking.
  if (!_paused) StartTicking(Owner().GetEngine());
}

void AudioSource::StopAll(bool report) {
  // Read before the state is cleared, so that stopping an idle source reports nothing.
  const bool was = _clipPlaying || !_oneShots.empty();
  _clipPlaying = false;
  _paused = false;
  _position = 0;
  _oneShots.clear();
  StopTicking();
  if (report && was) Owner().GetEngine().Module<AudioLog>().RecordStop(*this);
}

void AudioSource::Stop() { StopAll(true); }

void AudioSource::Pause() {
  if (_paused || (!_clipPlaying && _oneShots.empty())) return;
  _paused = true;
  StopTicking();
  Owner().GetEngine().Module<AudioLog>().RecordPause(*this, true);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  if (IsActiveAndEnabled()) StartTicking(Owner().GetEngine());
  Owner().GetEngine().Module<AudioLog>().RecordPause(*this, false);
}

void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length : 0;
  // Without a clip the range is 0 to 0, so the position becomes 0.
  _position = std::clamp(seconds, 0.0f, length);
}

void AudioSource::Advance(float /*deltaTime*/, float unscaledDeltaTime) {
  const float step = unscaledDeltaTime * std::fabs(pitch);
  if (_clipPlaying) {
    // The clip may have been swapped while playing; its length now is what counts.
    const float length = clip ? clip->length : 0;
    _position += step;
    if (_position >= length) {
      // The overshoot is kept: 2.3 s into a 2 s clip goes on at 0.3. A length of 0 must not reach
      // fmod, which would return NaN.
      if (loop && length > 0) _position = std::fmod(_position, length);
      else {
        _clipPlaying = false;
        _position = 0;
      }
    }
  }
  for (size_t i = 0; i < _oneShots.size();) {
    Voice& v = _oneShots[i];
    v.position += step;
    if (v.position >= v.clip->length) {
      // The index stays, since the voice moved into this slot has not had its step yet.
      v = _oneShots.back();  // order does not matter
      _oneShots.pop_back();
    } else {
      ++i;
    }
  }
  // Sounds that run out end here without a stop in the log, unlike in StopAll.
  if (!_clipPlaying && _oneShots.empty()) StopTicking();
}

}  // namespace platform
