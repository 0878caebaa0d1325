#pragma once
// A component that writes each lifecycle call into a shared journal as "name.Hook";
// lifecycle tests assert on the sequence.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace platform::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

  // Per-frame hooks are recorded only when asked for, so lists stay readable.
  bool recordFrames = false;

 protected:
  void OnCreated() override { Write("Created"); }
  void OnEnabled() override { Write("Enabled"); }
  void OnStart() override { Write("Start"); }
  void OnFrame() override {
    if (recordFrames) Write("Frame");
  }
  void OnPhysicsStep() override {
    if (recordFrames) Write("Physics");
  }
  void OnLateFrame() override {
    if (recordFrames) Write("Late");
  }
  void OnDisabled() override { Write("Disabled"); }
  void OnDestroyed() override { Write("Destroyed"); }

 public:
  void OnApplicationFocus(bool focused) override { Write(focused ? "Focus" : "Unfocus"); }
  void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Write("Quit"); }
  void Write(const std::string& what) { _journal->push_back(_label + "." + what); }

 private:
  Journal* _journal;
  std::string _label;
};

}  // namespace platform::testing
