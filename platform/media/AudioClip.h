#pragma once
// Audio clips by name. Headless a clip is its name and its length, which is all that
// decides how long it plays; the process-wide registry hands out clips that stay valid
// for the whole run.
#include <string>
#include <string_view>

namespace platform {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds at pitch 1
};

class AudioClips {
 public:
  // The clip of that name, made on first use; registering a known name again updates
  // its length. A negative length is logged and taken as 0.
  static const AudioClip& Register(std::string_view name, float lengthSeconds);
  // nullptr when no clip has that name.
  static const AudioClip* Find(std::string_view name);
};

}  // namespace platform
