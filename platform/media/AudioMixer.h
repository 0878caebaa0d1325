#pragma once
// The engine's audio mixer: groups that sources send to, and parameters exposed to code
// in decibels. A group may follow a volume parameter and may sit under a parent group;
// its attenuation is the sum along that chain. Values are kept as set; at or below
// SILENCE_DB a group is silent.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

class AudioMixer : public IEngineModule {
 public:
  static constexpr float SILENCE_DB = -80.0f;

  explicit AudioMixer(Engine& engine) : _engine(&engine) {}

  // Authoring: a parameter that code may set, with the value it starts from.
  void ExposeParameter(std::string_view name, float defaultDb = 0);
  // Authoring: a group, its volume parameter (exposed when new) and its parent group.
  void AddGroup(std::string_view name, std::string_view volumeParameter = {}, std::string_view parent = {});

  // False, with a warning, for a parameter that is not exposed.
  bool SetFloat(std::string_view name, float dB);
  bool GetFloat(std::string_view name, float& dB) const;
  // Back to the parameter's default; false when not exposed.
  bool ClearFloat(std::string_view name);
  bool HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

  bool HasGroup(std::string_view name) const { return FindGroup(name) != nullptr; }
  // The group's attenuation in dB; 0 for no group or an unknown one.
  float GroupVolumeDb(std::string_view group) const;

  static float DbToLinear(float dB);  // 0 at or below SILENCE_DB
  // The common volume curve: 20 * log10(linear), SILENCE_DB for 0 and below.
  static float LinearToDb(float linear);

 private:
  struct Parameter {
    std::string name;
    float value;
    float defaultValue;
  };
  struct Group {
    std::string name;
    std::string volumeParameter;
    std::string parent;
  };
  const Parameter* FindParameter(std::string_view name) const;
  Parameter* FindParameter(std::string_view name);
  const Group* FindGroup(std::string_view name) const;

  Engine* _engine;
  std::vector<Parameter> _parameters;
  std::vector<Group> _groups;
};

}  // namespace platform
