#pragma once
// The sound-effect service: plays a named effect once. The game implements it (its audio
// system's SoundService); modules take it by injection or from their host.
#include <string_view>

namespace framework::Audio {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual bool IsMuted() const = 0;
  virtual void IsMuted(bool muted) = 0;
  virtual float Volume() const = 0;
  virtual void Volume(float volume) = 0;
  // A name the service does not hold is logged and ignored.
  virtual void PlaySound(std::string_view soundName) = 0;
};

}  // namespace framework::Audio
