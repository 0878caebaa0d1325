#pragma once
// "CoreServer": sends an echo call to the game server and shows how it went: "Not sent",
// "Sent, not replied", "echo success" or "echo fail", whichever call answered last.
#include <memory>
#include <string>

#include "framework/meta/editor/GameEditorMenuBase.h"

namespace framework {

class CallEcho;
class CallFactory;

class CoreServerGameEditorMenu : public GameEditorMenuBase {
 public:
  static constexpr const char* ECHO_TEXT = "Echo test string";
  static CoreServerGameEditorMenu& instance();
  CoreServerGameEditorMenu() : GameEditorMenuBase("CoreServer", true) {}
  void Enable() override;
  void Disable() override;
  void DrawEditor() override;
  void SendEcho();

  std::string status = "Not sent";
  std::shared_ptr<CallEcho> lastCall;

 private:
  std::shared_ptr<CallFactory> _calls;
};

}  // namespace framework
