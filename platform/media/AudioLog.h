#pragma once
// The headless audio output: every play of every source is written down, so tests and
// the host can read what sounded, and handed to a backend when one is set (a real
// output can be plugged in there later).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace platform {

class AudioSource;

struct AudioPlay {
  std::string clip;
  std::string source;  // name of the source's object
  double time = 0;     // unscaled seconds since the engine started
  uint64_t frame = 0;
  float volume = 1;    // the source's volume times the one-shot's scale; 0 when muted
  float pitch = 1;
  bool oneShot = false;
  bool loop = false;
  std::string group;   // the source's mixer group, empty for none
  float groupDb = 0;   // that group's attenuation when the play started
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void OnPlay(const AudioSource& source, const AudioPlay& play) = 0;
  virtual void OnStop(const AudioSource& /*source*/) {}
  virtual void OnPause(const AudioSource& /*source*/, bool /*paused*/) {}
  virtual void OnMixerParameter(std::string_view /*name*/, float /*dB*/) {}
};

class AudioLog : public IEngineModule {
 public:
  static constexpr size_t DEFAULT_CAPACITY = 4096;

  explicit AudioLog(Engine& engine) : _engine(&engine) {}

  // Oldest first; beyond the capacity the oldest entries are dropped.
  const std::deque<AudioPlay>& Plays() const { return _plays; }
  size_t Count(std::string_view clip) const;
  const AudioPlay* Last() const { return _plays.empty() ? nullptr : &_plays.back(); }
  void Clear() { _plays.clear(); }
  void SetCapacity(size_t capacity);

  void SetBackend(std::unique_ptr<IAudioBackend> backend) { _backend = std::move(backend); }
  IAudioBackend* Backend() const { return _backend.get(); }

  // Called by the sources.
  void RecordPlay(const AudioSource& source, AudioPlay play);
  void RecordStop(const AudioSource& source);
  void RecordPause(const AudioSource& source, bool paused);

 private:
  Engine* _engine;
  std::deque<AudioPlay> _plays;
  size_t _capacity = DEFAULT_CAPACITY;
  std::unique_ptr<IAudioBackend> _backend;
};

}  // namespace platform
