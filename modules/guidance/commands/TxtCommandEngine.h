#pragma once
// The scene component that runs text scripts: the macros text ahead of every script, one
// command after another, each preceded by the tap restriction its kind asks for. The
// engine never lifts the restriction; the host does, through the select service.
// A new launch finishes the running list (OnFinish on each command) and stops its routine.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/guidance/commands/TextProcessor.h"
#include "modules/guidance/commands/TxtCommandPorts.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Serial.h"

namespace modules::guidance {

class TxtCommandEngine : public platform::Component, public ITxtCommandEngine, public platform::di::IInjectable {
 public:
  // The name taps are restricted to while a line of input type Background runs.
  static constexpr const char* BACKGROUND_BUTTON_NAME = "DialogBackgroundButton";

  // Asset path of the macros text; may be empty.
  std::string _macrosText;

  static void Describe(platform::serial::Fields<TxtCommandEngine>& f);

  void Inject(platform::di::Container& container) override;

  std::vector<TxtParseError> Launch(const std::string& entireText, std::function<void()> onFinished,
                                    const std::string& id) override;
  std::vector<TxtParseError> LaunchFromFile(const std::string& filename, std::function<void()> onFinished) override;

  // The macros text itself, in place of the asset's.
  void SetMacrosText(std::string text) { _macros = std::move(text); }
  bool IsRunning() const { return _running; }
  const std::string& LaunchId() const { return _id; }
  const std::vector<std::shared_ptr<TxtCommandBase>>& Commands() const { return _commands; }

  // A text asset by a path inside the assets root: absolute paths, ".." and backslashes
  // name nothing.
  static std::optional<std::string> LoadScriptText(std::string_view path);
  static bool IsAssetPath(std::string_view path);

 private:
  platform::Routine Execute(uint64_t generation, std::vector<std::shared_ptr<TxtCommandBase>> commands);
  void FinishList();
  void Restrict(TxtCommandBase::eLockType type);
  void End();

  std::unique_ptr<TextProcessor> _processor;
  std::shared_ptr<ITxtCommandsSelectService> _select;
  std::shared_ptr<ITxtEngineEventListener> _listener;
  std::optional<std::string> _macros;
  std::vector<std::shared_ptr<TxtCommandBase>> _commands;
  std::function<void()> _onFinished;
  std::string _id;
  platform::RoutineHandle _routine;
  uint64_t _generation = 0;
  bool _running = false;
};

}  // namespace modules::guidance
