#pragma once
// Typed variables of a state machine, and the action settings that read them.
//
// A machine keeps named variables per type. An action's setting is an FsmVar<T>: its own
// value, or the name of a machine variable of its type, read and written through the
// action (FsmAction::Get and Set). In content a setting is the plain value, or
// {"variable": "name"}.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/MathConverters.h"
#include "platform/serial/Serial.h"

namespace platform::fsm {

template <class T>
struct FsmVar {
  FsmVar() = default;
  FsmVar(T v) : value(std::move(v)) {}  // NOLINT: a plain value is the common case

  T value{};
  std::string variable;  // empty: the value above

  bool UsesVariable() const { return !variable.empty(); }
  static FsmVar Variable(std::string name) {
    FsmVar v;
    v.variable = std::move(name);
    return v;
  }
};

class FsmVariables {
 public:
  std::map<std::string, bool> bools;
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
  std::map<std::string, Vec3> vectors;
  std::map<std::string, Ref<SceneObject>> objects;
  std::map<std::string, std::vector<std::string>> stringLists;

  static void Describe(serial::Fields<FsmVariables>& f);

  // The map of variables of type T.
  template <class T>
  std::map<std::string, T>& Of();
  template <class T>
  const std::map<std::string, T>& Of() const {
    return const_cast<FsmVariables*>(this)->Of<T>();
  }
};

template <>
inline std::map<std::string, bool>& FsmVariables::Of<bool>() { return bools; }
template <>
inline std::map<std::string, int>& FsmVariables::Of<int>() { return ints; }
template <>
inline std::map<std::string, float>& FsmVariables::Of<float>() { return floats; }
template <>
inline std::map<std::string, std::string>& FsmVariables::Of<std::string>() { return strings; }
template <>
inline std::map<std::string, Vec3>& FsmVariables::Of<Vec3>() { return vectors; }
template <>
inline std::map<std::string, Ref<SceneObject>>& FsmVariables::Of<Ref<SceneObject>>() { return objects; }
template <>
inline std::map<std::string, std::vector<std::string>>& FsmVariables::Of<std::vector<std::string>>() {
  return stringLists;
}

}  // namespace platform::fsm

template <class T>
struct platform::serial::Converter<platform::fsm::FsmVar<T>> {
  static void Write(const platform::fsm::FsmVar<T>& v, Json& out, WriteContext& context) {
    if (v.UsesVariable()) {
      out = Json::object();
      out["variable"] = v.variable;
      return;
    }
    detail::WriteValue<T>(v.value, out, context);
  }
  static void Read(const Json& in, platform::fsm::FsmVar<T>& v, ReadContext& context) {
    if (in.is_object() && in.size() == 1) {
      if (const Json* name = FindMember(in, "variable")) {
        if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
          context.Error("expected a variable name");
          return;
        }
        v.variable = name->get<std::string>();
        return;
      }
    }
    v.variable.clear();
    detail::ReadValue(in, v.value, context);
  }
  static void Reset(platform::fsm::FsmVar<T>& v) { v = platform::fsm::FsmVar<T>(); }
};
