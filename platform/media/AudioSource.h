#pragma once
// An audio source. Headless it keeps its state and time and writes every play into the
// engine's AudioLog. Play starts the source's clip from the start (again, when it is
// playing); PlayOneShot starts another clip alongside, as many as are asked for, each
// running to its end. A sound lasts its clip's length divided by the pitch (a pitch of
// 0 holds it forever; a negative pitch counts by its size); the clip loops when `loop`
// is set, the one-shots never do. Time runs unscaled: pausing the game's clock does not
// pause sound. IsPlaying covers the clip and the one-shots; Stop and Pause act on all.
// Disabling the source stops it; with playOnAwake and a clip it plays when enabled.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/AudioClip.h"
#include "platform/media/MediaModule.h"
#include "platform/serial/Fwd.h"

namespace platform {

class AudioSource : public Component, private detail::MediaTicked {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  std::string outputGroup;  // mixer group name, empty for none
  static void Describe(serial::Fields<AudioSource>& f);  // the clip by name: MediaComponents.h

  void Play();
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  bool IsPlaying() const { return !_paused && (_clipPlaying || !_oneShots.empty()); }
  bool IsPaused() const { return _paused; }
  // Seconds into the clip; 0 when it is not playing.
  float GetTime() const { return _clipPlaying ? _position : 0; }
  void SetTime(float seconds);
  size_t PlayingOneShots() const { return _oneShots.size(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Voice {
    const AudioClip* clip;
    float position;
  };
  void Advance(float deltaTime, float unscaledDeltaTime) override;
  void Record(const AudioClip& sound, float volumeScale, bool oneShot);
  bool CanPlay(const char* operation) const;
  void StopAll(bool report);

  bool _clipPlaying = false;
  bool _paused = false;
  float _position = 0;
  std::vector<Voice> _oneShots;
};

}  // namespace platform
