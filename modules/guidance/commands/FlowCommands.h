#pragma once
// The commands that pace a script and steer the camera and the tap restriction: WAIT,
// WAIT_EVENT, WAIT_MULTI_EVENT, CAMERA, FILTER and FILTER_FINDABLE, and the marker
// FILTER_FINDABLE finds its object by.
#include <memory>
#include <string>
#include <vector>

#include "modules/guidance/commands/TxtCommandBase.h"
#include "platform/engine/Component.h"
#include "platform/serial/Serial.h"

namespace modules::guidance {

// A command that waits for named events: in the hub's list only while it waits.
class TxtEventWaitingCommand : public TxtCommandBase, public ITxtEventReceiver {
 public:
  void Inject(platform::di::Container& container) override;

 protected:
  void StartListening();
  void StopListening();
  std::shared_ptr<ITxtEventService> _events;
  std::shared_ptr<ITxtCommandsSelectService> _select;
  bool _eventReached = false;

 private:
  platform::Connection _listening;
};

class TxtCommandWait : public TxtCommandBase {
 public:
  float time = 0;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandWaitEvent : public TxtEventWaitingCommand {
 public:
  std::string eventName;
  bool lockInput = false;
  bool checkHistory = false;

  eLockType BlockType() const override { return eLockType::None; }
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
  void OnEvent(const std::string& name) override;
};

class TxtCommandWaitMultipleEvents : public TxtEventWaitingCommand {
 public:
  std::vector<std::string> eventNames;

  eLockType BlockType() const override { return eLockType::None; }
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
  void OnEvent(const std::string& name) override;
};

class TxtCommandCamera : public TxtCommandTargetable {
 public:
  std::vector<std::string> words;
  std::string action;
  std::string targetWord;
  float time = 0;
  float zoom = 1;
  platform::Vec3 offset{0};
  bool wait = true;

  void Inject(platform::di::Container& container) override;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;

 private:
  std::shared_ptr<ITxtCommandsCameraService> _camera;
};

class TxtCommandFilterInput : public TxtCommandBase {
 public:
  std::string nameToFilter;

  void Inject(platform::di::Container& container) override;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;

 protected:
  std::shared_ptr<ITxtCommandsCameraService> _camera;
  std::shared_ptr<ITxtCommandsSelectService> _select;
};

// As FILTER, for the object of the first active ComponentFindable whose tag is word 1
// (found when the script is launched); the word itself when none is.
class TxtCommandFilterInputByComponent : public TxtCommandFilterInput {
 public:
  void Parse(const std::string& line) override;
};

class ComponentFindable : public platform::Component {
 public:
  std::string tag;
  static void Describe(platform::serial::Fields<ComponentFindable>& f) { f("tag", &ComponentFindable::tag); }
};

}  // namespace modules::guidance
