#pragma once
// The logging facade of game code. Its public log calls print nothing, in every build:
// the game and the purchase module log through it, so their lines never reach the log.
// The framework's own services write to the engine log directly (platform::Log, with
// their "#Tag#" at the start of the line) and do not use these calls.
//
// Also: the process-wide switch of the engine log, the development-build flag, debug
// line drawing and a text splitter.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Object.h"

namespace framework {

class Debug {
 public:
  Debug() = delete;

  // Whether this is a development build.
  static bool isDebugBuild();
  // Switch the engine log off / on for the whole process, the framework's direct lines
  // included.
  static void DisableLogs();
  static void EnableLogs();

  // These print nothing, whatever their arguments.
  template <class M>
  static void Log(const M&) {}
  template <class M>
  static void Log(const M&, const platform::Object*) {}
  template <class M>
  static void LogWarning(const M&) {}
  template <class M>
  static void LogWarning(const M&, const platform::Object*) {}
  template <class M>
  static void LogError(const M&) {}
  template <class M>
  static void LogError(const M&, const platform::Object*) {}
  static void LogFormat(std::string_view) {}
  static void LogFormat(std::string_view, const platform::Object*) {}
  static void LogWarningFormat(std::string_view) {}
  static void LogWarningFormat(std::string_view, const platform::Object*) {}
  static void LogErrorFormat(std::string_view) {}
  static void LogErrorFormat(std::string_view, const platform::Object*) {}
  static void LogException(const std::exception&) {}
  static void LogException(const std::exception&, const platform::Object*) {}
  template <class M>
  static void Assert(const M&) {}
  template <class M>
  static void Assert(const M&, const platform::Object*) {}
  template <class M>
  static void AssertFormat(const M&) {}
  template <class M>
  static void AssertFormat(const M&, const platform::Object*) {}
  static void Break() {}
  static void DrawRay(const platform::Vec3&, const platform::Vec3&) {}
  static void DrawRay(const platform::Vec3&, const platform::Vec3&, const platform::Color&) {}
  static void DrawRay(const platform::Vec3&, const platform::Vec3&, const platform::Color&, float) {}

  // A debug line in the scene view. The headless engine has no scene view to draw in, so
  // these draw nothing until the platform offers debug lines.
  static void DrawLine(const platform::Vec3& a, const platform::Vec3& b);
  static void DrawLine(const platform::Vec3& a, const platform::Vec3& b, const platform::Color& color);
  // `distance` has no effect.
  static void DrawLine(const platform::Vec3& a, const platform::Vec3& b, const platform::Color& color, float distance);

  // The text cut into consecutive pieces of `length` characters (UTF-8 code points, so a
  // character is never split), the last piece holding the rest; no piece for an empty
  // text. A length of zero or below is misuse (MisuseError).
  static std::vector<std::string> Chop(std::string_view value, int32_t length);

 private:
  friend struct DebugInternals;

  // Forwarders to the engine log; nothing calls them. A sender stands for its name where
  // a format has "{0}".
  static void InternalLog(std::string_view message);
  static void InternalLog(std::string_view message, const platform::Object* sender);
  static void InternalLogWarning(std::string_view message);
  static void InternalLogWarning(std::string_view message, const platform::Object* sender);
  static void InternalLogError(std::string_view message);
  static void InternalLogError(std::string_view message, const platform::Object* sender);
  static void InternalLogException(const std::exception& exception);
  static void InternalLogException(const std::exception& exception, const platform::Object* sender);
  static void InternalLogFormat(std::string_view message);
  static void InternalLogFormat(std::string_view message, const platform::Object* sender);
  static void InternalLogWarningFormat(std::string_view message);
  static void InternalLogWarningFormat(std::string_view message, const platform::Object* sender);
  static void InternalLogErrorFormat(std::string_view message);
  static void InternalLogErrorFormat(std::string_view message, const platform::Object* sender);
  static void InternalLogAssert(std::string_view) {}
  static void InternalLogAssert(std::string_view, const platform::Object*) {}
  static void InternalLogAssertFormat(std::string_view) {}
  static void InternalLogAssertFormat(std::string_view, const platform::Object*) {}
};

}  // namespace framework
