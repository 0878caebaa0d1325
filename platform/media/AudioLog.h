#pragma once
// The headless audio output: every play of every source is written down, so tests and
// the host can read what sounded, and handed to a backend when one is set (a real
// output can be plugged in there later).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // The plays, oldest first: a ring whose entries are reused, so that playing allocates
  // nothing once it has gone round; beyond the capacity the oldest entries are dropped.
  class PlayView {
   public:
    explicit PlayView(const AudioLog& log) : _log(&log) {}
    size_t size() const { return _log->_count; }
    bool empty() const { return _log->_count == 0; }
    const AudioPlay& operator[](size_t i) const { return _log->At(i); }
    struct Iterator {
      const AudioLog* log;
      size_t i;
      const AudioPlay& operator*() const { return log->At(i); }
      Iterator& operator++() {
        ++i;
        return *this;
      }
      bool operator==(const Iterator&) const = default;
    };
    Iterator begin() const { return {_log, 0}; }
    Iterator end() const { return {_log, _log->_count}; }

   private:
    const AudioLog* _log;
  };
  PlayView Plays() const { return PlayView(*this); }
  size_t Count(std::string_view clip) const;
  const AudioPlay* Last() const { return _count == 0 ? nullptr : &At(_count - 1); }
  void Clear() {
    _first = 0;
    _count = 0;
  }
  void SetCapacity(size_t capacity);

  void SetBackend(std::unique_ptr<IAudioBackend> backend) { _backend = std::move(backend); }
  IAudioBackend* Backend() const { return _backend.get(); }

  // Called by the sources: the entry of a new play, stamped with the time, to be filled
  // in place (its strings keep their capacity), then Played.
  AudioPlay& NextPlay();
  void Played(const AudioSource& source);
  void RecordStop(const AudioSource& source);
  void RecordPause(const AudioSource& source, bool paused);

 private:
  const AudioPlay& At(size_t i) const {
    const size_t slot = _first + i;
    return _ring[slot < _ring.size() ? slot : slot - _ring.size()];
  }
  // Makes every entry of the ring at once, its names with room, at the first play.
  void MakeRing();

  Engine* _engine;
  // Empty until the first play, then the capacity's entries; the oldest is at _first.
  std::vector<AudioPlay> _ring;
  size_t _first = 0;
  size_t _count = 0;
  AudioPlay* _filling = nullptr;
  AudioPlay _unlogged;  // the entry of a play when the capacity is 0
  size_t _capacity = DEFAULT_CAPACITY;
  std::unique_ptr<IAudioBackend> _backend;
};

}  // namespace platform
