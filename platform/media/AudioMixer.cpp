/*
 * Keeps volumes as decibel values in two flat lists and adds them up along a group's parent chain
 * when asked. Groups refer to parameters and parents by name, resolved at each query, so a parent
 * may be added after its child. SetFloat stores a value and then passes it on to the audio
 * backend, if there is one; ClearFloat goes the same way.
 */
#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/media/AudioLog.h"

namespace platform {

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const Parameter& p : _parameters)
    if (p.name == name) return &p;
  return nullptr;
}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
  for (Parameter& p : _parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) const {
  for (const Group& g : _groups)
    if (g.name == name) return &g;
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string_view name, float defaultDb) {
  if (Parameter* p = FindParameter(name)) {
    // A repeated call moves only the value ClearFloat returns to; the current one stays.
    p->defaultValue = defaultDb;
    return;
  }
  _parameters.push_back({std::string(name), defaultDb, defaultDb});
}

void AudioMixer::AddGroup(std::string_view name, std::string_view volumeParameter, std::string_view parent) {
  if (FindGroup(name)) {
    Log::Warning("audio mixer: group '" + std::string(name) + "' is added twice; the first stays");
    return;
  }
  if (!volumeParameter.empty() && !FindParameter(volumeParameter)) ExposeParameter(volumeParameter);
  _groups.push_back({std::string(name), std::string(volumeParameter), std::string(parent)});
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
  Parameter* p = FindParameter(name);
  if (!p) {
    Log::Warning("audio mixer: no exposed parameter '" + std::string(name) + "'");
    return false;
  }
  p->value = dB;
  // Without a log or a backend the value is still stored and the call succeeds.
  if (auto* log = _engine->FindModule<AudioLog>())
    if (IAudioBackend* backend = log->Backend()) backend->OnMixerParameter(name, dB);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  dB = p->value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  Parameter* p = FindParameter(name);
  if (!p) return false;
  return SetFloat(name, p->defaultValue);
}

float AudioMixer::GroupVolumeDb(std::string_view group) const {
  float sum = 0;
  const Group* g = FindGroup(group);
  // A parent chain longer than the group list has a cycle; it stops there.
  for (size_t depth = 0; g && depth <= _groups.size(); ++depth) {
    // With Music at -14 dB under Master at -6 dB the sum is -20. A group without a parameter adds
    // nothing, but its parents still count.
    if (const Parameter* p = g->volumeParameter.empty() ? nullptr : FindParameter(g->volumeParameter)) sum += p->value;
    g = g->parent.empty() ? nullptr : FindGroup(g->parent);
  }
  return sum;
}

float AudioMixer::DbToLinear(float dB) {
  // The formula would give 0.0001 at -80 dB; the floor makes it true silence.
  if (dB <= SILENCE_DB) return 0;
  return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
  if (linear <= 0) return SILENCE_DB;
  // Tiny inputs fall below the floor: 0.00001 gives -100 dB, raised to -80.
  return std::max(SILENCE_DB, 20.0f * std::log10(linear));
}

}  // namespace platform
