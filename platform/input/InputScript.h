#pragma once
// Timed values of an action replayed from text, one "t x y" line per entry: t in
// seconds of game time since playback started, non-decreasing; blank lines and lines
// starting with # are skipped. The host's --input option plays one into "Move".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"

namespace platform {

struct InputScriptEntry {
  double time = 0;
  Vec2 value{0};
  bool operator==(const InputScriptEntry&) const = default;
};

class InputScript {
 public:
  // nullopt with `error` naming the line on malformed text.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& path, std::string& error);

  const std::vector<InputScriptEntry>& Entries() const { return _entries; }
  double Duration() const { return _entries.empty() ? 0.0 : _entries.back().time; }

 private:
  std::vector<InputScriptEntry> _entries;
};

// Plays a script into an action: in each input phase, the latest entry whose time has
// been reached is written (so the value is held between entries and after the last);
// before the first entry's time the action is left alone.
class InputScriptPlayer : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::INPUT_SCRIPT; }
  explicit InputScriptPlayer(Engine& engine);
  static InputScriptPlayer& Of(Engine& engine);

  // Starts now: times count from the current game time.
  void Play(InputScript script, std::string actionName = "Move");
  void Stop();
  bool IsPlaying() const { return _playing; }
  // Every entry has been reached (the last value keeps being written until Stop).
  bool Finished() const { return _playing && _next >= _script.Entries().size(); }

  void OnInput() override;

 private:
  Engine* _engine;
  InputScript _script;
  std::string _actionName;
  double _startTime = 0;
  size_t _next = 0;
  bool _playing = false;
};

}  // namespace platform
