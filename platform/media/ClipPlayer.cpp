/*
 * Runs one clip on the game's frame time from Play to its length, where it stops and keeps the end
 * time; Stop goes back to 0.
 */
#include "platform/media/ClipPlayer.h"

#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace platform {

void ClipPlayer::Describe(serial::Fields<ClipPlayer>& f) {
  f("clip", &ClipPlayer::clip)("playAutomatically", &ClipPlayer::playAutomatically);
}

void ClipPlayer::Play() {
  _time = 0;
  _playing = true;
  ++_playCount;
}

void ClipPlayer::Stop() {
  _playing = false;
  _time = 0;
}

void ClipPlayer::OnStart() {
  if (playAutomatically) Play();
}

void ClipPlayer::OnFrame() {
  if (!_playing) return;
  _time += platform::Time::DeltaTime();
  if (_time >= clip.length) {
    // A frame that overshoots is cut to the end.
    _time = clip.length;
    _playing = false;
  }
}

}  // namespace platform
