/*
 * Writes plays into a ring of reused entries and passes them to the backend if there is one. A
 * source calls NextPlay, fills the entry in place and then calls Played; stops and pauses go to
 * the backend alone.
 */
#include "platform/media/AudioLog.h"

#include <algorithm>

namespace platform {

size_t AudioLog::Count(std::string_view clip) const {
  size_t n = 0;
  for (const AudioPlay& p : Plays())
    if (p.clip == clip) ++n;
  return n;
}

namespace {
// Names up to this long are copied into an entry without allocating.
constexpr size_t NAME_ROOM = 48;
}  // namespace

void AudioLog::SetCapacity(size_t capacity) {
  // The newest entries, oldest first, in a ring of the new size.
  const size_t kept = std::min(_count, capacity);
  std::vector<AudioPlay> ring;
  ring.reserve(kept);
  for (size_t i = _count - kept; i < _count; ++i) ring.push_back(At(i));
  _ring = std::move(ring);
  _first = 0;
  _count = kept;
  _capacity = capacity;
  // With nothing kept the ring stays empty until NextPlay makes it.
  if (_count > 0) MakeRing();
}

void AudioLog::MakeRing() {
  const size_t made = _ring.size();
  _ring.resize(_capacity);
  for (size_t i = made; i < _ring.size(); ++i) {
    _ring[i].clip.reserve(NAME_ROOM);
    _ring[i].source.reserve(NAME_ROOM);
    _ring[i].group.reserve(NAME_ROOM);
  }
}

AudioPlay& AudioLog::NextPlay() {
  AudioPlay* play = &_unlogged;
  if (_capacity > 0) {
    if (_ring.size() != _capacity) MakeRing();
    if (_count < _capacity) {
      play = &_ring[(_first + _count) % _capacity];
      ++_count;
    } else {
      // Full: the oldest entry is overwritten and the next becomes the oldest. With capacity 4 and
      // _first 3, slot 3 is reused and _first wraps to 0.
      play = &_ring[_first];
      _first = _first + 1 == _capacity ? 0 : _first + 1;
    }
  }
  const TimeState& t = _engine->GetTimeState();
  play->time = t.unscaledTime;
  play->frame = t.frameCount;
  _filling = play;
  return *play;
}

void AudioLog::Played(const AudioSource& source) {
  if (_backend && _filling) _backend->OnPlay(source, *_filling);
  // Cleared so that a second Played without a NextPlay reports nothing.
  _filling = nullptr;
}

void AudioLog::RecordStop(const AudioSource& source) {
  if (_backend) _backend->OnStop(source);
}

void AudioLog::RecordPause(const AudioSource& source, bool paused) {
  if (_backend) _backend->OnPause(source, paused);
}

}  // namespace platform
