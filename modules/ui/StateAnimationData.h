#pragma once
// The animator side of a widget with states: a table from states to animator states and
// one from pairs of states to animator triggers. A change of state plays the transition's
// trigger, or the new state directly when there is no row for the pair (logged) or
// transitions are ignored. States read from text by their exact name or their number.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/ui/UILog.h"
#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"

namespace modules::ui {

namespace detail {

// The enumerator's name, or its number when it has none.
template <class E>
std::string StateName(E state) {
  if (const std::string_view* name = platform::serial::EnumToName(state)) return std::string(*name);
  return std::to_string(static_cast<long long>(state));
}

// The enumerator read from its exact name or its number.
template <class E>
std::optional<E> ReadState(std::string_view text) {
  if (auto byName = platform::serial::EnumFromName<E>(text)) return byName;
  int64_t number = 0;
  if (platform::Invariant::ParseInt(text, number)) return static_cast<E>(number);
  return std::nullopt;
}

// NO_ADS -> NoAds: lower-cased, split at "_" (empty parts dropped), each part capitalised.
inline std::string PascalName(std::string_view name) {
  std::string out;
  bool startOfPart = true;
  for (const char c : name) {
    if (c == '_') {
      startOfPart = true;
      continue;
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.push_back(startOfPart ? static_cast<char>(std::toupper(static_cast<unsigned char>(lower))) : lower);
    startOfPart = false;
  }
  return out;
}

}  // namespace detail

template <class STATE_ENUM>
class StateAnimationData : public platform::Component {
  static_assert(std::is_enum_v<STATE_ENUM>, "states are an enumeration");

 public:
  struct StateData {
    STATE_ENUM state{};
    std::string animatorState;
    static void Describe(platform::serial::Fields<StateData>& f) {
      f("state", &StateData::state, platform::serial::EnumAsName)("animatorState", &StateData::animatorState);
    }
  };
  struct StateTransitionData {
    STATE_ENUM prevState{};
    STATE_ENUM newState{};
    std::string animatorTrigger;
    static void Describe(platform::serial::Fields<StateTransitionData>& f) {
      f("prevState", &StateTransitionData::prevState, platform::serial::EnumAsName)(
          "newState", &StateTransitionData::newState, platform::serial::EnumAsName)(
          "animatorTrigger", &StateTransitionData::animatorTrigger);
    }
  };

  platform::Ref<platform::Animator> animator;  // the animator of this object unless set
  bool ignoreTransitions = false;
  std::vector<StateData> statesData;
  std::vector<StateTransitionData> transitionsData;

  static void Describe(platform::serial::Fields<StateAnimationData>& f) {
    f("animator", &StateAnimationData::animator)("ignoreTransitions", &StateAnimationData::ignoreTransitions)(
        "statesData", &StateAnimationData::statesData)("transitionsData", &StateAnimationData::transitionsData);
  }

  void Play(STATE_ENUM state) {
    for (const StateData& row : statesData)
      if (row.state == state) {
        if (platform::Animator* a = Animator()) a->Play(row.animatorState);
        return;
      }
    // A state without a row has nothing to play: reported, and the animation skipped.
    platform::Log::Warning("#UI# " + ComponentText(*this) + ": no animator state for the state " +
                           detail::StateName(state) + "; nothing played");
  }
  // A state by its name or number; any other text names an animator state directly.
  void Play(std::string_view stateId) {
    if (auto state = detail::ReadState<STATE_ENUM>(stateId)) Play(*state);
    else if (platform::Animator* a = Animator()) a->Play(stateId);
  }
  void PlayTransition(STATE_ENUM prevState, STATE_ENUM newState) {
    if (ignoreTransitions) return Play(newState);
    for (const StateTransitionData& row : transitionsData)
      if (row.prevState == prevState && row.newState == newState) {
        if (platform::Animator* a = Animator()) a->SetTrigger(row.animatorTrigger);
        return;
      }
    platform::Log::Error("State Transition from: " + detail::StateName(prevState) +
                         " to: " + detail::StateName(newState) + " could not be found");
    Play(newState);
  }
  // Texts that do not read as states stand for the enumeration's zero value.
  void PlayTransition(std::string_view prevStateId, std::string_view newStateId) {
    PlayTransition(detail::ReadState<STATE_ENUM>(prevStateId).value_or(STATE_ENUM{}),
                   detail::ReadState<STATE_ENUM>(newStateId).value_or(STATE_ENUM{}));
  }

  // Names every row after its states: "NoAds", "ToAdsFromLoading". An authoring aid.
  void SuggestStatesAndTriggersNames() {
    for (StateData& row : statesData) row.animatorState = detail::PascalName(detail::StateName(row.state));
    for (StateTransitionData& row : transitionsData)
      row.animatorTrigger = "To" + detail::PascalName(detail::StateName(row.newState)) + "From" +
                            detail::PascalName(detail::StateName(row.prevState));
  }

  // The editor's reset: the animator of this object.
  virtual void Reset() { animator.Reset(GetComponent<platform::Animator>()); }

 protected:
  void OnCreated() override {
    if (!animator.IsSet()) Reset();
  }

 private:
  platform::Animator* Animator() {
    platform::Animator* a = animator.Get();
    if (!a) LogMissingReference(*this, "animator");
    return a;
  }
};

}  // namespace modules::ui
