#pragma once
// The commands that act on one named object: CLICK (point at it, let only it be tapped,
// wait for its event), POINT (show or hide the hand), SCROLL (tween a scroll view),
// RELEASE_BUTTON (a pointer release without pointer data) and PARTICLE (an effect under
// the object). A target that is not found ends the command at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/guidance/commands/FlowCommands.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class ScrollRect;
}

namespace modules::guidance {

// Shows the hand at the target the way its kind asks for and waits until it is shown.
class TxtPointingCommand {
 protected:
  static platform::Routine PointerPhase(ITxtCommandPointerService& pointers, platform::Transform& target,
                                        const platform::Vec3& offset, int type, bool follow);
  // Hides both hands; ends at the first of their two callbacks.
  static platform::Routine HidePointers(ITxtCommandPointerService& pointers);
};

class TxtCommandClick : public TxtCommandTargetable, public ITxtEventReceiver, private TxtPointingCommand {
 public:
  static constexpr const char* NO_EVENT = "_";

  std::vector<std::string> words;
  std::string targetWord;
  std::string event = NO_EVENT;
  bool pointerEnabled = true;
  platform::Vec3 offset{0};
  int32_t pointerType = 0;
  bool follow = false;
  platform::Ref<platform::ui::ScrollRect> ParentScroll;

  void Inject(platform::di::Container& container) override;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
  void OnEvent(const std::string& eventName) override;
  void OnFinish() override { GiveScrollBack(); }

  // The event that ends it: the event word, else the target's name as written.
  std::string AwaitedEvent() const;

 private:
  void GiveScrollBack();

  std::shared_ptr<ITxtCommandsCameraService> _camera;
  std::shared_ptr<ITxtCommandsSelectService> _select;
  std::shared_ptr<ITxtEventService> _events;
  std::shared_ptr<ITxtCommandPointerService> _pointers;
  bool _eventReached = false;
  platform::Connection _listening;
  bool _scrollDisabled = false;
  bool _scrollWasEnabled = false;
};

class TxtCommandPoint : public TxtCommandTargetable, private TxtPointingCommand {
 public:
  std::vector<std::string> words;
  std::string targetWord;
  platform::Vec3 offset{0};
  int32_t pointerType = 0;
  bool hide = false;
  bool follow = false;

  void Inject(platform::di::Container& container) override;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;

 private:
  std::shared_ptr<ITxtCommandPointerService> _pointers;
};

class TxtCommandScroll : public TxtCommandTargetable {
 public:
  std::vector<std::string> words;
  float value = 0;
  float duration = 1;

  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandReleaseButton : public TxtCommandBase {
 public:
  std::string name;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandParticle : public TxtCommandTargetable {
 public:
  std::vector<std::string> words;
  std::string action;
  std::string particleName;
  std::string targetWord;
  std::optional<platform::Vec3> offset;

  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

}  // namespace modules::guidance
