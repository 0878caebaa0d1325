#include "platform/media/AudioLog.h"

#include <algorithm>

namespace platform {

size_t AudioLog::Count(std::string_view clip) const {
  size_t n = 0;
  for (const AudioPlay& p : Plays())
    if (p.clip == clip) ++n;
  return n;
}

void AudioLog::SetCapacity(size_t capacity) {
  // Oldest first again, the newest kept.
  std::rotate(_ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_first), _ring.end());
  _first = 0;
  if (_count > capacity) {
    std::rotate(_ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_count - capacity), _ring.begin() + static_cast<std::ptrdiff_t>(_count));
    _count = capacity;
  }
  if (_ring.size() > capacity) _ring.resize(capacity);
  _capacity = capacity;
}

AudioPlay& AudioLog::NextPlay() {
  AudioPlay* play = &_unlogged;
  if (_capacity > 0) {
    if (_count < _capacity) {
      // _first is 0 here: the ring only turns once full.
      if (_count == _ring.size()) {
        if (_ring.capacity() < _capacity) _ring.reserve(_capacity);
        _ring.emplace_back();
      }
      play = &_ring[_count++];
    } else {
      play = &_ring[_first];
      _first = _first + 1 == _ring.size() ? 0 : _first + 1;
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
  _filling = nullptr;
}

void AudioLog::RecordStop(const AudioSource& source) {
  if (_backend) _backend->OnStop(source);
}

void AudioLog::RecordPause(const AudioSource& source, bool paused) {
  if (_backend) _backend->OnPause(source, paused);
}

}  // namespace platform
