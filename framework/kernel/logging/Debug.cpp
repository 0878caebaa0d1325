/*
 * Holds the working part of the logging facade: the engine log switch, the build flag, the text
 * splitter and the private forwarders. A forwarder hands its text to platform::Log at the matching
 * level, and an exception goes out as an error. The format variants that take a sender first pass
 * through WithSender, which asks NameOf for the text to insert.
 */
#include "framework/kernel/logging/Debug.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

// A sender is named through whichever of the two types it turns out to be. Null, or an object of
// another kind, gives an empty name, so "{0}" then simply vanishes from the line.
std::string NameOf(const platform::Object* sender) {
  if (auto* object = dynamic_cast<const platform::SceneObject*>(sender)) return object->Name();
  if (auto* component = dynamic_cast<const platform::Component*>(sender)) return component->Name();
  return {};
}

// The format with its single argument: every "{0}" becomes the sender's name.
std::string WithSender(std::string_view format, const platform::Object* sender) {
  // The name is looked up once and its text is not scanned again, so a name that itself contains
  // "{0}" is copied as it is. Other placeholders such as "{1}" stay untouched.
  const std::string name = NameOf(sender);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    if (format.substr(i, 3) == "{0}") {
      out += name;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

// Reads the length of a UTF-8 character from the high bits of its first byte. For example 0xC3 >>
// 5 is 0x6, so two bytes; 0xE2 >> 4 is 0xE, so three; 0xF0 >> 3 is 0x1E, so four.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}

}  // namespace

bool Debug::isDebugBuild() { return platform::Application::IsDebugBuild(); }
void Debug::DisableLogs() { platform::Log::SetEnabled(false); }
void Debug::EnableLogs() { platform::Log::SetEnabled(true); }

void Debug::DrawLine(const platform::Vec3&, const platform::Vec3&) {}
void Debug::DrawLine(const platform::Vec3&, const platform::Vec3&, const platform::Color&) {}
void Debug::DrawLine(const platform::Vec3&, const platform::Vec3&, const platform::Color&, float) {}

std::vector<std::string> Debug::Chop(std::string_view value, int32_t length) {
  // With a length of zero the inner loop would not advance, and the outer one would add empty
  // pieces without end.
  if (length <= 0) throw platform::MisuseError("Debug::Chop needs a length above zero");
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < value.size()) {
    const size_t start = i;
    // Steps over up to length whole characters. The clamp keeps i inside the text when its last
    // character is cut short. "abcde" with length 2 stops at 2, 4 and 5, giving "ab", "cd" and
    // "e".
    for (int32_t n = 0; n < length && i < value.size(); ++n)
      i = std::min(value.size(), i + CodePointLength(static_cast<unsigned char>(value[i])));
    pieces.emplace_back(value.substr(start, i - start));
  }
  return pieces;
}

void Debug::InternalLog(std::string_view message) { platform::Log::Info(message); }
void Debug::InternalLog(std::string_view message, const platform::Object*) { platform::Log::Info(message); }
void Debug::InternalLogWarning(std::string_view message) { platform::Log::Warning(message); }
void Debug::InternalLogWarning(std::string_view message, const platform::Object*) { platform::Log::Warning(message); }
void Debug::InternalLogError(std::string_view message) { platform::Log::Error(message); }
void Debug::InternalLogError(std::string_view message, const platform::Object*) { platform::Log::Error(message); }
void Debug::InternalLogException(const std::exception& exception) { platform::Log::Error(exception.what()); }
void Debug::InternalLogException(const std::exception& exception, const platform::Object*) {
  platform::Log::Error(exception.what());
}
// Without a sender there is nothing to insert, so a "{0}" is printed literally, unlike with a null
// sender, where it is removed.
void Debug::InternalLogFormat(std::string_view message) { platform::Log::Info(message); }
void Debug::InternalLogFormat(std::string_view message, const platform::Object* sender) {
  platform::Log::Info(WithSender(message, sender));
}
void Debug::InternalLogWarningFormat(std::string_view message) { platform::Log::Warning(message); }
void Debug::InternalLogWarningFormat(std::string_view message, const platform::Object* sender) {
  platform::Log::Warning(WithSender(message, sender));
}
void Debug::InternalLogErrorFormat(std::string_view message) { platform::Log::Error(message); }
void Debug::InternalLogErrorFormat(std::string_view message, const platform::Object* sender) {
  platform::Log::Error(WithSender(message, sender));
}

}  // namespace framework
