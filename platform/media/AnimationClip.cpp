/*
 * Lists a clip's two fields under their content keys for the serializer.
 */
#include "platform/media/AnimationClip.h"

#include "platform/serial/Serial.h"

namespace platform {

void AnimationClip::Describe(serial::Fields<AnimationClip>& f) {
  f("name", &AnimationClip::name)("length", &AnimationClip::length);
}

}  // namespace platform
