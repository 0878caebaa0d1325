#include "platform/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/system/FileIo.h"

namespace platform {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Reads one number and the blanks after it; false when there is none or it is not finite.
template <class T>
bool ReadNumber(std::string_view& s, T& out) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars does not take a plus sign
  auto [ptr, ec] = std::from_chars(begin, end, out);
  if (ec != std::errc() || !std::isfinite(out)) return false;
  if (ptr != end && !IsSpace(*ptr)) return false;
  s.remove_prefix(static_cast<size_t>(ptr - s.data()));
  s = Trim(s);
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (line.empty() || line.front() == '#') continue;

    InputScriptEntry entry;
    std::string_view rest = line;
    if (!ReadNumber(rest, entry.time) || !ReadNumber(rest, entry.value.x) || !ReadNumber(rest, entry.value.y) ||
        !rest.empty()) {
      error = "line " + std::to_string(lineNumber) + ": expected \"t x y\", got \"" + Printable(line, 80) + "\"";
      return std::nullopt;
    }
    if (entry.time < 0) {
      error = "line " + std::to_string(lineNumber) + ": negative time";
      return std::nullopt;
    }
    if (!script._entries.empty() && entry.time < script._entries.back().time) {
      error = "line " + std::to_string(lineNumber) + ": time goes back";
      return std::nullopt;
    }
    script._entries.push_back(entry);
  }
  error.clear();
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& path, std::string& error) {
  std::string text;
  std::error_code ec;
  switch (ReadWholeFile(path, text, ec)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: error = Printable(path.string()) + ": no such file"; return std::nullopt;
    case ReadResult::Refused:
    case ReadResult::Failed: error = Printable(path.string()) + ": " + ec.message(); return std::nullopt;
  }
  auto script = Parse(text, error);
  if (!script) error = Printable(path.string()) + ": " + error;
  return script;
}

InputScriptPlayer::InputScriptPlayer(Engine& engine) : _engine(&engine) {
  // The input system is made first, so it never comes into being inside a frame's
  // module loop.
  InputSystem::Of(engine);
}

InputScriptPlayer& InputScriptPlayer::Of(Engine& engine) { return engine.Module<InputScriptPlayer>(); }

void InputScriptPlayer::Play(InputScript script, std::string actionName) {
  _script = std::move(script);
  _actionName = std::move(actionName);
  _startTime = _engine->GetTimeState().time;
  _next = 0;
  _playing = true;
}

void InputScriptPlayer::Stop() { _playing = false; }

void InputScriptPlayer::OnInput() {
  if (!_playing) return;
  const auto& entries = _script.Entries();
  // Game time adds up frame by frame in floating point; a hair of slack keeps an entry
  // at exactly n frames from slipping to the next frame.
  const double elapsed = _engine->GetTimeState().time - _startTime + 1e-6;
  while (_next < entries.size() && entries[_next].time <= elapsed) ++_next;
  if (_next == 0) return;
  InputSystem::Of(*_engine).Action(_actionName).WriteValue(entries[_next - 1].value);
}

}  // namespace platform
