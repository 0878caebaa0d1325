#include "platform/media/AudioLog.h"

namespace platform {

size_t AudioLog::Count(std::string_view clip) const {
  size_t n = 0;
  for (const AudioPlay& p : _plays)
    if (p.clip == clip) ++n;
  return n;
}

void AudioLog::SetCapacity(size_t capacity) {
  _capacity = capacity;
  while (_plays.size() > _capacity) _plays.pop_front();
}

void AudioLog::RecordPlay(const AudioSource& source, AudioPlay play) {
  const TimeState& t = _engine->GetTimeState();
  play.time = t.unscaledTime;
  play.frame = t.frameCount;
  if (_capacity > 0) {
    if (_plays.size() >= _capacity) _plays.pop_front();
    _plays.push_back(std::move(play));
    if (_backend) _backend->OnPlay(source, _plays.back());
  } else if (_backend) {
    _backend->OnPlay(source, play);
  }
}

void AudioLog::RecordStop(const AudioSource& source) {
  if (_backend) _backend->OnStop(source);
}

void AudioLog::RecordPause(const AudioSource& source, bool paused) {
  if (_backend) _backend->OnPause(source, paused);
}

}  // namespace platform
