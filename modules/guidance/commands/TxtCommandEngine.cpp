/*
 * Turns a script into a list of commands and runs them in order inside a routine. Launch puts the
 * macros text ahead of the script, has the processor parse the lines, and then either starts
 * Execute or, on parse errors, goes straight to End. Execute applies each command's tap
 * restriction, awaits its work and tells the listener. Since a command or the listener may launch
 * again from inside a run, _generation marks the current launch and a stale one stops. Inject has
 * to come before Launch, as it makes the processor.
 */
#include "modules/guidance/commands/TxtCommandEngine.h"

#include <algorithm>
#include <filesystem>

#include "framework/kernel/ui/FilteredInputModule.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"

namespace modules::guidance {
namespace {

// Empty lines are kept so that index plus one stays the line number: "a\n\nb" gives "a", "", "b",
// and an empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t feed = text.find('\n', start);
    lines.push_back(text.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
    if (feed == std::string::npos) return lines;
    start = feed + 1;
  }
}

std::string WithoutReturnsAndTabs(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\t'; });
  return text;
}

}  // namespace

void TxtCommandEngine::Describe(platform::serial::Fields<TxtCommandEngine>& f) {
  f("_macrosText", &TxtCommandEngine::_macrosText);
}

void TxtCommandEngine::Inject(platform::di::Container& container) {
  _processor = std::make_unique<TextProcessor>(container);
  _select = container.TryResolve<ITxtCommandsSelectService>();
  _listener = container.TryResolve<ITxtEngineEventListener>();
  if (!_macrosText.empty() && !_macros) {
    _macros = LoadScriptText(_macrosText);
    if (!_macros) platform::Log::Error("'" + Owner().Path() + "': no macros text at '" + _macrosText + "'");
  }
}

bool TxtCommandEngine::IsAssetPath(std::string_view path) {
  if (path.empty() || path.find('\\') != std::string_view::npos || std::filesystem::path(path).is_absolute())
    return false;
  // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

std::optional<std::string> TxtCommandEngine::LoadScriptText(std::string_view path) {
  if (!IsAssetPath(path)) return std::nullopt;
  return platform::Resources::LoadText(path);
}

std::vector<TxtParseError> TxtCommandEngine::Launch(const std::string& entireText, std::function<void()> onFinished,
                                                    const std::string& id) {
  if (!_processor) throw platform::MisuseError("TxtCommandEngine: launched before it was injected");
  _id = id;
  int macrosLineCount = 0;
  std::string text = WithoutReturnsAndTabs(entireText);
  if (_macros) {
    const std::string macros = WithoutReturnsAndTabs(*_macros);
    // Macros "A\nB" hold one newline and so count as 2 lines, which makes the script's first line
    // number 3 in the joined text.
    macrosLineCount = static_cast<int>(std::count(macros.begin(), macros.end(), '\n')) + 1;
    text = macros + "\n" + text;
  }
  const std::vector<std::string> lines = SplitLines(text);
  _onFinished = std::move(onFinished);
  FinishList();
  // An Execute still on the stack, because its command or the listener called Launch, sees the
  // changed number when control returns to it and ends.
  ++_generation;
  if (_routine) StopRoutine(_routine);
  _running = false;

  TextProcessor::Result parsed = _processor->ProcessLines(lines, id, macrosLineCount);
  if (!parsed.errors.empty()) {
    for (const TxtParseError& error : parsed.errors) platform::Log::Error(error.Message());
    End();
    return std::move(parsed.errors);
  }
  // The routine gets a list of its own by value, so its commands stay alive even after FinishList
  // has emptied _commands.
  _commands = parsed.commands;
  _running = true;
  _routine = StartRoutine(Execute(_generation, std::move(parsed.commands)));
  return {};
}

std::vector<TxtParseError> TxtCommandEngine::LaunchFromFile(const std::string& filename,
                                                            std::function<void()> onFinished) {
  std::optional<std::string> text = LoadScriptText(filename);
  if (!text) {
    platform::Log::Error("ERROR LOADING DIALOG FROM FILE " + filename);
    text = std::string();
  }
  return Launch(*text, std::move(onFinished), filename);
}

platform::Routine TxtCommandEngine::Execute(uint64_t generation, std::vector<std::shared_ptr<TxtCommandBase>> commands) {
  int position = 0;
  for (const std::shared_ptr<TxtCommandBase>& command : commands) {
    Restrict(command->BlockType());
    co_await command->Process();
    // By now another launch may own _commands and _running, so a stale routine must leave without
    // touching them; the same holds after the listener call below.
    if (generation != _generation) co_return;
    ++position;
    if (_listener) _listener->OnCommandCompleted(*command, position, _id);
    if (generation != _generation) co_return;
  }
  FinishList();
  _running = false;
  End();
}

void TxtCommandEngine::End() {
  const uint64_t generation = _generation;
  if (_listener) _listener->OnTxtFileCompleted(_id);
  if (generation != _generation) return;  // the listener launched another script
  // Moved out before the call, so that a callback which launches again can store its successor
  // without destroying the function being run.
  std::function<void()> done = std::move(_onFinished);
  _onFinished = nullptr;
  if (done) done();
}

void TxtCommandEngine::FinishList() {
  // The member is emptied first, so a later or nested call finds nothing and no command is
  // finished twice.
  std::vector<std::shared_ptr<TxtCommandBase>> commands = std::move(_commands);
  _commands.clear();
  for (const auto& command : commands) command->OnFinish();
}

void TxtCommandEngine::Restrict(TxtCommandBase::eLockType type) {
  if (!_select) return;
  switch (type) {
    case TxtCommandBase::eLockType::Lock:
      _select->Lock(framework::FilteredInputModule::LOCKED_NAME);
      break;
    case TxtCommandBase::eLockType::Background:
      _select->Lock(BACKGROUND_BUTTON_NAME);
      break;
    // Leaves the previous command's restriction in force instead of clearing it.
    case TxtCommandBase::eLockType::None:
      break;
  }
}

}  // namespace modules::guidance
