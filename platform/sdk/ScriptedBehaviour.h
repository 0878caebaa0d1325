#pragma once
// How a vendor SDK's stand-in answers. Each operation of a stand-in holds a
// ScriptedBehaviour: a queue of the answers scripted for its next requests, over a default
// for every other request. A request plays one Behaviour:
//
//   Answer  succeeds at once
//   Fail    fails at once, with a reason
//   Refuse  the platform or the player declines at once (a cancelled sign-in, limited
//           ad tracking), with a reason
//   Late    succeeds N frames later, handed to the main thread through
//           MainThreadDispatcher, where an SDK's own thread hands its answers over
//   Never   no answer ever comes
//
//   ScriptedBehaviour signIn;                 // answers every request by default
//   signIn.Then(Behaviour::Late(3));          // the next request answers three frames later
//   signIn.Play({.answer = [] { ... }, .fail = [](const std::string& why) { ... }});
//
// An operation that answers synchronously reads its behaviour with Next() instead; a late
// or missing answer is a failure there (the bridge gives up rather than block the frame).
// Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

struct Behaviour {
  enum class Kind { Answer, Fail, Refuse, Late, Never };

  Kind kind = Kind::Answer;
  int frames = 0;      // Late: how many frames later, at least 1
  std::string reason;  // Fail, Refuse

  static Behaviour Answer() { return {}; }
  static Behaviour Fail(std::string reason = "failed") { return {Kind::Fail, 0, std::move(reason)}; }
  static Behaviour Refuse(std::string reason = "refused") { return {Kind::Refuse, 0, std::move(reason)}; }
  static Behaviour Late(int frames = 1) { return {Kind::Late, frames < 1 ? 1 : frames, {}}; }
  static Behaviour Never() { return {Kind::Never, 0, {}}; }

  // "answer", "fail", "fail:REASON", "refuse", "refuse:REASON", "late", "late:FRAMES",
  // "never"; none, with the reason in `why`, for any other text.
  static std::optional<Behaviour> Parse(std::string_view text, std::string* why = nullptr);
  // The text Parse reads back.
  std::string ToText() const;

  bool operator==(const Behaviour&) const = default;
};

// What a request can end in; a missing one is skipped.
struct Outcomes {
  std::function<void()> answer;
  std::function<void(const std::string& reason)> fail;
  std::function<void(const std::string& reason)> refuse;
};

class ScriptedBehaviour {
 public:
  explicit ScriptedBehaviour(Behaviour fallback = Behaviour::Answer());
  ~ScriptedBehaviour();
  ScriptedBehaviour(const ScriptedBehaviour&) = delete;
  ScriptedBehaviour& operator=(const ScriptedBehaviour&) = delete;

  // The behaviour of every request nothing is queued for.
  void SetDefault(Behaviour behaviour) { _default = std::move(behaviour); }
  const Behaviour& Default() const { return _default; }
  // Queues a behaviour for the next `times` requests, after those queued before.
  void Then(const Behaviour& behaviour, int times = 1);
  // Forgets the queue and drops the late answers still on their way; the default and
  // the count of requests stay.
  void Reset();

  // Takes the behaviour of the next request.
  Behaviour Next();
  // Takes the next behaviour and plays it with these outcomes; answers what it played.
  Behaviour Play(Outcomes outcomes);

  int Requests() const { return _requests; }
  // Late answers on their way.
  int Pending() const;

 private:
  struct State;

  Behaviour _default;
  std::deque<Behaviour> _queue;
  int _requests = 0;
  std::shared_ptr<State> _state;  // what late answers check before they run
};

}  // namespace platform::sdk
