/*
 * Runs the script commands that point at a scene object, wait for it to be clicked, scroll it,
 * release it or play an effect on it. Parse stores the words of the line, and Process finds the
 * object only when the command runs. CLICK has the longest path: lock the camera, show the
 * pointer, restrict taps to the target, wait for the event, hide the pointer and give the scroll
 * view back. Callbacks from the pointer service and the tween raise shared flags on which the
 * coroutines wait.
 */
#include "modules/guidance/commands/PointingCommands.h"

#include "framework/kernel/ui/FilteredInputModule.h"
#include "modules/guidance/commands/TxtCommandEngine.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace modules::guidance {

// Shows the pointer in one of three ways and ends once the service calls done. A UI target takes
// precedence over follow and uses only x and y of the offset; following a world object ignores the
// type.
platform::Routine TxtPointingCommand::PointerPhase(ITxtCommandPointerService& pointers, platform::Transform& target,
                                                   const platform::Vec3& offset, int type, bool follow) {
  // The callback holds its own share of the flag, so a call that comes after this routine is gone
  // still writes to live memory.
  auto shown = std::make_shared<bool>(false);
  auto done = [shown] { *shown = true; };
  if (dynamic_cast<platform::ui::RectTransform*>(&target))
    pointers.PointToInterface(&target, platform::Vec2(offset.x, offset.y), type, done);
  else if (follow)
    pointers.FollowWorldObject(&target.Owner(), offset, done);
  else
    pointers.PointToWorld(&target, offset, type, done);
  // The flag is read through a plain pointer: the awaiter's closure is a temporary.
  const bool* flag = shown.get();
  // The service may call done before it returns; the routine then goes on without suspending.
  if (!*flag) co_await platform::WaitUntil([flag] { return *flag; });
}

// The same handshake for taking the pointer away, used by CLICK at its end and by POINT HIDE.
platform::Routine TxtPointingCommand::HidePointers(ITxtCommandPointerService& pointers) {
  auto hidden = std::make_shared<bool>(false);
  pointers.HidePointers([hidden] { *hidden = true; });
  const bool* flag = hidden.get();
  if (!*flag) co_await platform::WaitUntil([flag] { return *flag; });
}

void TxtCommandClick::Inject(platform::di::Container& container) {
  TxtCommandTargetable::Inject(container);
  _camera = container.TryResolve<ITxtCommandsCameraService>();
  _select = container.TryResolve<ITxtCommandsSelectService>();
  _events = container.TryResolve<ITxtEventService>();
  _pointers = container.TryResolve<ITxtCommandPointerService>();
}

void TxtCommandClick::Parse(const std::string& line) {
  words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a target")) return;
  targetWord = words[1];
  if (words.size() > 2) event = words[2];
  // The pointer is on for any word here other than NO_POINTER. Since the words count by position,
  // an offset can only be given after an event and a pointer word.
  if (words.size() > 3) pointerEnabled = words[3] != "NO_POINTER";
  if (words.size() > 4) offset = ParseToVector3(words[4]);
  if (words.size() > 5) ReadWholeNumber(words, 5, pointerType);
  follow = HasExactWord(words, "FOLLOW");
}

// An event named in the line goes first, then the quoted name, then the target word: "CLICK Crate
// Opened" awaits Opened, and "CLICK Crate" awaits Crate.
std::string TxtCommandClick::AwaitedEvent() const {
  if (event != NO_EVENT) return event;
  // A quoted target stands as "_" among the words: its name is what the host sends.
  return HasQuotedName() && targetWord == NO_EVENT ? QuotedName() : targetWord;
}

platform::Routine TxtCommandClick::Process() {
  platform::Transform* target = ParseTarget(targetWord);
  // Without a target the command ends before it has locked or disabled anything.
  if (!target) co_return;
  ParentScroll = target->Owner().GetComponentInParent<platform::ui::ScrollRect>();
  // Listening starts before the pointer comes up, so an event fired during that phase counts and
  // the wait further down is skipped.
  if (_events) _listening = _events->AddListener(this);
  _eventReached = false;
  if (_camera) _camera->Lock();
  if (pointerEnabled) {
    platform::ui::ScrollRect* scroll = ParentScroll.Get();
    if (scroll && dynamic_cast<platform::ui::RectTransform*>(target)) {
      // A list that scrolls would carry the target away from the pointer. The former state is kept
      // because the view may have been disabled already.
      _scrollWasEnabled = scroll->Enabled();
      _scrollDisabled = true;
      scroll->SetEnabled(false);
    }
    if (_pointers) co_await PointerPhase(*_pointers, *target, offset, pointerType, follow);
  }
  // The target may have gone while the hand came up: nothing is left to be tapped.
  if (!TargetGone("CLICK")) {
    // Taps are restricted only once the pointer is up, and by the object's own name, which can
    // differ from the word in the script.
    if (_select) _select->Lock(Target->Owner().Name());
    if (!_eventReached) co_await platform::WaitUntil([this] { return _eventReached; });
  }
  // From here the steps also run when the target has gone, so the pointer and the scroll view are
  // not left as they were during the click.
  _listening.Dispose();
  if (_pointers) co_await HidePointers(*_pointers);
  GiveScrollBack();
}

void TxtCommandClick::OnEvent(const std::string& eventName) {
  if (eventName != AwaitedEvent()) return;
  // The lock moves off the target's name inside the event itself, before the routine resumes, so
  // the target is not the admitted object in the meantime.
  if (_select) _select->Lock(framework::FilteredInputModule::LOCKED_NAME);
  _eventReached = true;
}

void TxtCommandClick::GiveScrollBack() {
  if (!_scrollDisabled) return;
  // Clearing the flag first makes a second call do nothing. A view destroyed in the meantime is
  // passed over.
  _scrollDisabled = false;
  if (platform::ui::ScrollRect* scroll = ParentScroll.Get()) scroll->SetEnabled(_scrollWasEnabled);
}

void TxtCommandPoint::Inject(platform::di::Container& container) {
  TxtCommandTargetable::Inject(container);
  _pointers = container.TryResolve<ITxtCommandPointerService>();
}

void TxtCommandPoint::Parse(const std::string& line) {
  words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a target or HIDE")) return;
  // HIDE takes the place of the target, so the remaining words are not read.
  if (words[1] == "HIDE") {
    hide = true;
    return;
  }
  targetWord = words[1];
  if (words.size() > 2) offset = ParseToVector3(words[2]);
  if (words.size() > 3) ReadWholeNumber(words, 3, pointerType);
  follow = HasExactWord(words, "FOLLOW");
}

platform::Routine TxtCommandPoint::Process() {
  if (!_pointers) co_return;
  if (hide) {
    co_await HidePointers(*_pointers);
    co_return;
  }
  // The pointer stays up when the command ends; a later POINT HIDE or the end of a CLICK takes it
  // away.
  if (platform::Transform* target = ParseTarget(targetWord))
    co_await PointerPhase(*_pointers, *target, offset, pointerType, follow);
}

void TxtCommandScroll::Parse(const std::string& line) {
  words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a target") || !RequireWord(words, 2, "a scroll position")) return;
  value = ReadFloat(words[2]);
  if (words.size() > 3) duration = ReadFloat(words[3]);
}

platform::Routine TxtCommandScroll::Process() {
  platform::Transform* target = ParseTarget(words[1]);
  if (!target) co_return;
  platform::ui::ScrollRect* scroll = target->Owner().GetComponent<platform::ui::ScrollRect>();
  if (!scroll) {
    platform::Log::Error("SCROLL: '" + target->Owner().Path() + "' has no scroll view");
    co_return;
  }
  // The view can be destroyed while the tween runs. The getter then gives 0 and the setter does
  // nothing.
  platform::Ref<platform::ui::ScrollRect> view(scroll);
  // Raised by OnKill and not on completion, so a tween cut short, as through its link to the
  // view's owner, does not leave the script waiting.
  auto done = std::make_shared<bool>(false);
  platform::tween::To([view] { return view ? view->VerticalNormalizedPosition() : 0.0f; },
                      [view](const float& v) {
                        if (platform::ui::ScrollRect* s = view.Get()) s->SetVerticalNormalizedPosition(v);
                      },
                      value, duration)
      .SetLink(scroll->Owner())
      .OnKill([done] { *done = true; });
  const bool* flag = done.get();
  co_await platform::WaitUntil([flag] { return *flag; });
}

void TxtCommandReleaseButton::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (RequireWord(words, 1, "an object name")) name = words[1];
}

// Calls the object's pointer-up handler directly, with blank event data and no real touch. An
// object that is not found or has no such handler is passed over in silence.
platform::Routine TxtCommandReleaseButton::Process() {
  if (platform::SceneObject* object = FindActiveObject(name))
    if (auto* handler = object->GetComponent<platform::ui::IPointerUpHandler>()) {
      platform::ui::PointerEventData none;
      handler->OnPointerUp(none);
    }
  co_return;
}

void TxtCommandParticle::Parse(const std::string& line) {
  words = GetParsedLine(line);
  if (!RequireWord(words, 1, "PLAY")) return;
  action = words[1];
  // The effect and target words are read only for PLAY. If the target word is missing, targetWord
  // stays empty and Process only waits its frame.
  if (action == "PLAY" && words.size() > 2) {
    particleName = words[2];
    if (RequireWord(words, 3, "a target")) targetWord = words[3];
  }
  if (words.size() > 4) offset = ParseToVector3(words[4]);
}

platform::Routine TxtCommandParticle::Process() {
  if (action == "PLAY" && !targetWord.empty()) {
    platform::Transform* target = ParseTarget(targetWord);
    std::shared_ptr<const platform::Template> effect;
    // A name that is not an asset path is not loaded; it ends in the same error as a path with no
    // effect.
    if (TxtCommandEngine::IsAssetPath(particleName)) effect = platform::Resources::LoadTemplate(particleName);
    if (!effect) {
      platform::Log::Error("PARTICLE: no particle effect at '" + particleName + "'");
    } else if (target) {
      platform::SceneObject* instance = platform::Instantiate(*effect);
      if (instance) {
        // The parent comes first, so that the local position set next is measured from the target.
        // A missing offset places the effect at the target itself.
        instance->GetTransform().SetParent(target, true);
        instance->GetTransform().SetLocalPosition(offset.value_or(platform::Vec3(0)));
        // The particle system may sit on a child of the template's root.
        if (auto* particles = instance->GetComponentInChildren<platform::ParticleSystem>()) particles->Play();
      }
    }
  }
  // Reached on each path, errors included, so the command takes at least one frame.
  co_await platform::WaitNextFrame();
}

}  // namespace modules::guidance
