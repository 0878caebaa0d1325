#include "platform/sdk/ScriptedBehaviour.h"

#include <charconv>
#include <cstdint>

#include "platform/system/MainThreadDispatcher.h"

namespace platform::sdk {

struct ScriptedBehaviour::State {
  uint64_t generation = 0;
  int pending = 0;
};

namespace {

constexpr int MAX_LATE_FRAMES = 1000000;

// One hop per drain: work posted while the dispatcher drains waits for the next frame.
void AnswerAfterDrains(int drains, std::function<void()> answer) {
  // Late(3) posts twice to wait, then posts the answer itself, which runs in the third drain.
  if (drains <= 1) {
    MainThreadDispatcher::Instance().Post(std::move(answer));
    return;
  }
  MainThreadDispatcher::Instance().Post(
      [drains, answer = std::move(answer)]() mutable { AnswerAfterDrains(drains - 1, std::move(answer)); });
}

}  // namespace

std::optional<Behaviour> Behaviour::Parse(std::string_view text, std::string* why) {
  const size_t colon = text.find(':');
  // The first colon splits the text, so a reason may hold more: 'fail:a:b' gives the reason 'a:b'.
  // Without a colon, substr takes the whole text as the name.
  const std::string_view name = text.substr(0, colon);
  const bool hasArgument = colon != std::string_view::npos;
  const std::string_view value = hasArgument ? text.substr(colon + 1) : std::string_view();
  auto refuse = [&](std::string reason) -> std::optional<Behaviour> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (name == "answer" || name == "never") {
    if (hasArgument) return refuse("'" + std::string(name) + "' takes no value");
    return name == "answer" ? Answer() : Never();
  }
  if (name == "fail" || name == "refuse") {
    if (hasArgument && value.empty()) return refuse("'" + std::string(name) + ":' needs a reason");
    Behaviour behaviour = name == "fail" ? Fail() : Refuse();
    if (hasArgument) behaviour.reason = std::string(value);
    return behaviour;
  }
  if (name == "late") {
    if (!hasArgument) return Late();
    int frames = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
    // The end check rejects trailing text: '2x' parses as 2 but stops before the x.
    if (error != std::errc() || end != value.data() + value.size() || frames < 1 || frames > MAX_LATE_FRAMES)
      return refuse("'late:' takes a number of frames from 1 to " + std::to_string(MAX_LATE_FRAMES) + ", not '" +
                    std::string(value) + "'");
    return Late(frames);
  }
  return refuse("unknown behaviour '" + std::string(text) + "' (answer, fail, refuse, late, never)");
}

std::string Behaviour::ToText() const {
  switch (kind) {
    case Kind::Answer: return "answer";
    case Kind::Fail: return "fail:" + reason;
    case Kind::Refuse: return "refuse:" + reason;
    case Kind::Late: return "late:" + std::to_string(frames);
    case Kind::Never: return "never";
  }
  return "answer";
}

ScriptedBehaviour::ScriptedBehaviour(Behaviour fallback)
    : _default(std::move(fallback)), _state(std::make_shared<State>()) {}

ScriptedBehaviour::~ScriptedBehaviour() = default;

void ScriptedBehaviour::Then(const Behaviour& behaviour, int times) {
  // A count of zero or less queues nothing.
  for (int i = 0; i < times; ++i) _queue.push_back(behaviour);
}

void ScriptedBehaviour::Reset() {
  _queue.clear();
  // Stale answers compare generations and return before touching the count, so pending can be
  // zeroed here.
  ++_state->generation;
  _state->pending = 0;
}

Behaviour ScriptedBehaviour::Next() {
  ++_requests;
  if (_queue.empty()) return _default;
  Behaviour next = std::move(_queue.front());
  _queue.pop_front();
  return next;
}

Behaviour ScriptedBehaviour::Play(Outcomes outcomes) {
  // Taken off the queue before a callback runs, so an outcome that plays or queues again finds the
  // queue in order.
  Behaviour behaviour = Next();
  switch (behaviour.kind) {
    case Behaviour::Kind::Answer:
      if (outcomes.answer) outcomes.answer();
      break;
    case Behaviour::Kind::Fail:
      if (outcomes.fail) outcomes.fail(behaviour.reason);
      break;
    case Behaviour::Kind::Refuse:
      if (outcomes.refuse) outcomes.refuse(behaviour.reason);
      break;
    case Behaviour::Kind::Late: {
      ++_state->pending;
      // A stand-in reset or gone meanwhile drops the answer.
      std::weak_ptr<State> state = _state;
      AnswerAfterDrains(behaviour.frames, [state, generation = _state->generation,
                                           answer = std::move(outcomes.answer)] {
        auto alive = state.lock();
        if (!alive || alive->generation != generation) return;
        // The count drops before the callback, so Pending no longer includes this answer when it
        // runs.
        --alive->pending;
        if (answer) answer();
      });
      break;
    }
    case Behaviour::Kind::Never: break;
  }
  return behaviour;
}

int ScriptedBehaviour::Pending() const { return _state->pending; }

}  // namespace platform::sdk
