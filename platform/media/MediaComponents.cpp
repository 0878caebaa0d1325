/*
 * Ties the media components' settings to JSON and registers the types under the names content
 * uses. Most types just list their fields in Describe, and nested types such as states and
 * transitions are handled through their own. The Animator adds a read and a write of its own,
 * because its controller may come as an object, an asset path or null. Audio clips are held by
 * pointer, so a converter writes their names and finds or registers them on reading. Registration
 * has to come before loading content that names these types.
 */
#include "platform/media/MediaComponents.h"

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ClipPlayer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"

namespace platform {

// The enumerators' names are the text found in content, as in "type": "Trigger", so renaming one
// breaks files that use the old name.
PLATFORM_SERIAL_ENUM_NAMES(AnimatorParameterType, Float, Int, Bool, Trigger)
PLATFORM_SERIAL_ENUM_NAMES(AnimatorCondition, Trigger, BoolTrue, BoolFalse, IntEquals, FloatGreater, FloatLess)
PLATFORM_SERIAL_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

void AnimatorParameter::Describe(serial::Fields<AnimatorParameter>& f) {
  // Each call adds one field and can be followed by the next; the string is the key in the JSON.
  f("name", &AnimatorParameter::name)("type", &AnimatorParameter::type, serial::EnumAsName)(
      "defaultFloat", &AnimatorParameter::defaultFloat)("defaultInt", &AnimatorParameter::defaultInt)(
      "defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorTransition::Describe(serial::Fields<AnimatorTransition>& f) {
  f("when", &AnimatorTransition::when, serial::EnumAsName)("parameter", &AnimatorTransition::parameter)(
      "to", &AnimatorTransition::to)("threshold", &AnimatorTransition::threshold);
}

void AnimationEvent::Describe(serial::Fields<AnimationEvent>& f) {
  f("normalizedTime", &AnimationEvent::normalizedTime)("name", &AnimationEvent::name)(
      "argument", &AnimationEvent::argument);
}

void AnimatorStateDesc::Describe(serial::Fields<AnimatorStateDesc>& f) {
  f("name", &AnimatorStateDesc::name)("length", &AnimatorStateDesc::length)("speed", &AnimatorStateDesc::speed)(
      "loop", &AnimatorStateDesc::loop)("next", &AnimatorStateDesc::next)(
      "transitions", &AnimatorStateDesc::transitions)("events", &AnimatorStateDesc::events);
}

void AnimatorController::Describe(serial::Fields<AnimatorController>& f) {
  f("name", &AnimatorController::name)("parameters", &AnimatorController::parameters)(
      "states", &AnimatorController::states)("anyState", &AnimatorController::anyState)(
      "defaultState", &AnimatorController::defaultState);
}

void Animator::Describe(serial::Fields<Animator>& f) {
  // The controller is left out here, since ReadJson and WriteJson deal with it.
  f("speed", &Animator::speed)("updateMode", &Animator::updateMode, serial::EnumAsName)(
      "keepStateOnDisable", &Animator::keepStateOnDisable);
}

void Animator::ReadJson(const serial::Json& in, Animator& a, serial::ReadContext& ctx) {
  if (!in.is_object()) {
    ctx.Error("expected object");
    return;
  }
  // The listed settings are read first, so speed and update mode are in place before a controller
  // is set.
  serial::detail::ReadRecord(in, a, ctx);
  const serial::Json* controller = serial::FindMember(in, "controller");
  // A missing key leaves the current controller alone, while an explicit null below removes it.
  if (!controller) return;
  // Has to live until the function ends, so that errors from the branches below are reported under
  // this key.
  auto scope = ctx.Enter("controller");
  if (controller->is_null()) {
    a.SetController(nullptr);
  } else if (controller->is_string()) {
    const std::string& path = controller->get_ref<const std::string&>();
    // On a bad path the error is reported and the earlier controller stays.
    if (auto asset = Resources::Load<AnimatorController>(path)) a.SetController(std::move(asset));
    else ctx.Error("no asset at '" + path + "'");
  } else {
    // Set only when it read whole: half a state machine would start in the wrong state.
    AnimatorController fresh;
    if (serial::detail::ReadFresh(*controller, fresh, ctx)) a.SetController(std::move(fresh));
  }
}

void Animator::WriteJson(const Animator& a, serial::Json& out, serial::WriteContext& ctx) {
  serial::detail::WriteRecord(a, out, ctx);
  serial::Json& controller = serial::AppendMember(out, "controller");
  // Writes the machine out in full, also when it was read from an asset path; the path is not
  // written back.
  if (a.Controller()) serial::detail::WriteValue(*a.Controller(), controller, ctx);
}

void ParticleSystem::Describe(serial::Fields<ParticleSystem>& f) {
  f("duration", &ParticleSystem::duration)("loop", &ParticleSystem::loop)(
      "startLifetime", &ParticleSystem::startLifetime)("emissionRate", &ParticleSystem::emissionRate)(
      "startColor", &ParticleSystem::startColor)("playOnAwake", &ParticleSystem::playOnAwake)(
      "useUnscaledTime", &ParticleSystem::useUnscaledTime)("sortingOrder", &ParticleSystem::sortingOrder);
}

void AudioSource::Describe(serial::Fields<AudioSource>& f) {
  // The clip is a pointer to const, which the Converter at the end turns into a name.
  f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
      "loop", &AudioSource::loop)("mute", &AudioSource::mute)("playOnAwake", &AudioSource::playOnAwake)(
      "outputGroup", &AudioSource::outputGroup);
}

// The strings are what content gives as a component's "type", so they must stay as they are for
// existing content to load.
void RegisterMediaComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<ClipPlayer>("ClipPlayer");
}

}  // namespace platform

namespace platform::serial {

void Converter<const AudioClip*>::Write(const AudioClip* const& clip, Json& out, WriteContext&) {
  // The length is not written, so reading the name back works only if the clip is registered by
  // then.
  out = clip ? Json(clip->name) : Json(nullptr);
}

void Converter<const AudioClip*>::Read(const Json& in, const AudioClip*& clip, ReadContext& ctx) {
  if (in.is_string()) {
    const std::string& name = in.get_ref<const std::string&>();
    // For an unknown name the pointer keeps its earlier value, and the error carries the name.
    if (const AudioClip* found = AudioClips::Find(name)) clip = found;
    else ctx.Error("no audio clip '" + name + "'");
    return;
  }
  const Json* name = FindMember(in, "name");
  const Json* length = FindMember(in, "length");
  // Both members are required with the right type, as in {"name": "test/Pop", "length": 0.5};
  // otherwise nothing is registered.
  if (!name || !name->is_string() || !length || !length->is_number()) {
    ctx.Error("expected a clip name or {\"name\", \"length\"}");
    return;
  }
  // For a name already registered this sets the length of the existing clip, so every source that
  // uses it is affected.
  clip = &AudioClips::Register(name->get_ref<const std::string&>(), length->get<float>());
}

}  // namespace platform::serial
