#pragma once
// Makes the media components creatable from content under their type names:
// "Animator", "ParticleSystem", "AudioSource". Settings keys are the members' names
// ("speed", "controller": {"parameters", "states", "anyState", "defaultState"} or an
// asset path, "duration", "clip", "volume", ...).
#include "platform/media/AudioClip.h"
#include "platform/serial/Fwd.h"

namespace platform {

void RegisterMediaComponents();

}  // namespace platform

// A clip by name ("Coin", found among the registered clips), or {"name", "length"},
// which registers it; written as its name.
template <>
struct platform::serial::Converter<const platform::AudioClip*> {
  static void Write(const platform::AudioClip* const& clip, Json& out, WriteContext& ctx);
  static void Read(const Json& in, const platform::AudioClip*& clip, ReadContext& ctx);
};
