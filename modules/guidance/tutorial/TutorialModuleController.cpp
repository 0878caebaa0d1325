/*
 * Turns scene objects into tutorials that can be started, sent events and completed, and lists
 * them for the rest of the module. An id is computed afresh from the object's name on each call;
 * it keys the progress, labels the launched script and becomes a constant in the generated source.
 * Inject supplies the services and Initialize finds the conditions, so both belong before
 * StartTutorial, which subscribes and then launches the script. The callback given to the engine
 * asks the tutorials system to complete the active tutorial, while Complete on a controller
 * unsubscribes it and records its id.
 */
#include "modules/guidance/tutorial/TutorialModuleController.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "modules/guidance/commands/TxtCommandEngine.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace modules::Morvane::Tutorial {
namespace {

// Decodes one UTF-8 sequence at i; a malformed byte reads as itself and is dropped.
char32_t NextCodePoint(std::string_view s, size_t& i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    length = 1;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte. For "é" (C3 A9) length is 2, the mask 0xFF
  // >> 3 = 0x1F leaves 3, and the loop gives (3 << 6) | 0x29 = 0xE9.
  char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    // Falling back to length 1 skips the lead byte alone, so the byte that broke the sequence is
    // read again as a start: C3 41 loses C3 and keeps "A".
    if ((byte(i + k) & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return cp;
}

// Letters beyond ASCII: everything but the Latin-1 signs, the general punctuation and
// symbol blocks, the CJK punctuation and the full-width signs, controls and specials.
bool IsLetterOrDigit(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  if ((c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
      (c >= 0xFF5B && c <= 0xFF65))
    return false;
  // Also rejects everything above U+FFFF, emoji there included, along with U+FFFD itself.
  if (c >= 0xFFF0) return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;
  return true;
}

}  // namespace

std::string TutorialController::MakeId(std::string_view name) {
  std::string id;
  for (size_t i = 0; i < name.size();) {
    size_t length = 1;
    const char32_t c = NextCodePoint(name, i, length);
    // Copies the original bytes instead of encoding c again, so the id stays UTF-8 exactly as the
    // name spelled it.
    if (c == '_' || (c != 0xFFFD && IsLetterOrDigit(c))) id.append(name.substr(i, length));
    i += length;
  }
  return id;
}

std::string TutorialController::Id() const { return MakeId(Owner().Name()); }

bool TutorialController::IsCompleted() const { return _progressService && _progressService->IsCompleted(Id()); }

void TutorialController::Inject(platform::di::Container& container) {
  _progressService = container.TryResolve<ITutorialProgressService>();
}

void TutorialController::Initialize() {
  _conditions = GetComponent<TutorialConditions>();
  // Logged but not fatal: ShouldStart and ShouldBeCompleted both have an answer for a null
  // reference.
  if (!_conditions) platform::Log::Error("No tutorial conditions were found in tutorial: " + Id());
}

void TutorialController::Dispose() { _conditions = nullptr; }

void TutorialController::SubscribeToEvents() {
  // A second call renews the subscription; without the teardown first, the internal hook would run
  // twice against one later unsubscribe.
  if (_isSubscribedToEvents) {
    UnSubscribeToEventsInternal();
    _isSubscribedToEvents = false;
  }
  SubscribeToEventsInternal();
  _isSubscribedToEvents = true;
}

void TutorialController::UnSubscribeToEvents() {
  if (!_isSubscribedToEvents) return;
  UnSubscribeToEventsInternal();
  _isSubscribedToEvents = false;
}

void TutorialController::StartTutorial() {
  // Subscribing comes first because a start can finish within the call; if Complete ran there, a
  // later subscribe would leave a finished tutorial subscribed.
  SubscribeToEvents();
  StartTutorialInternal();
}

void TutorialController::Complete() {
  UnSubscribeToEvents();
  if (_progressService) _progressService->Complete(Id());
}

bool TutorialController::ShouldStart() const {
  const TutorialConditions* conditions = _conditions.Get();
  return !conditions || conditions->ShouldStart();
}

bool TutorialController::ShouldBeCompleted() const {
  const TutorialConditions* conditions = _conditions.Get();
  return conditions && conditions->ShouldBeCompleted();
}

void TxtTutorialController::Inject(platform::di::Container& container) {
  TutorialController::Inject(container);
  _txtEventService = container.TryResolve<guidance::ITxtEventService>();
  _txtCommandEngine = container.TryResolve<guidance::ITxtCommandEngine>();
  _tutorialsSystem = container.TryResolve<ITutorialsSystem>();
}

void TxtTutorialController::Event(const std::string& eventName) {
  if (_txtEventService) _txtEventService->SendEvent(eventName);
}

void TxtTutorialController::StartTutorialInternal() {
  // The callback holds the system weakly and does not capture this, so a script that outlives
  // either one neither keeps the system alive nor touches a destroyed controller.
  std::weak_ptr<ITutorialsSystem> system = _tutorialsSystem;
  auto complete = [system] {
    if (auto s = system.lock()) s->CompleteActiveTutorial();
  };
  // Text from SetText wins over the asset. A loaded script is kept for later starts, while a
  // failed load leaves _text unset and is tried again next time.
  if (!_text && !_textAsset.empty()) {
    _text = guidance::TxtCommandEngine::LoadScriptText(_textAsset);
    if (!_text) platform::Log::Error("'" + Owner().Path() + "': no script text at '" + _textAsset + "'");
  }
  if (!_txtCommandEngine) {
    platform::Log::Error("'" + Owner().Path() + "': no text-command engine is bound");
    // Completing at once keeps a tutorial that cannot run from staying active and holding up the
    // others.
    complete();
    return;
  }
  _txtCommandEngine->Launch(_text.value_or(""), complete, Id());
}

void DefaultTutorialControllerRepository::Describe(platform::serial::Fields<DefaultTutorialControllerRepository>& f) {
  f("savePath", &DefaultTutorialControllerRepository::savePath);
}

std::vector<TutorialController*> DefaultTutorialControllerRepository::GetTutorialControllers() const {
  std::vector<TutorialController*> tutorials;
  Owner().GetComponentsInChildren<TutorialController>(tutorials);
  return tutorials;
}

std::vector<std::string> DefaultTutorialControllerRepository::GetTutorialNames() const {
  std::vector<std::string> names;
  for (const TutorialController* tutorial : GetTutorialControllers()) {
    std::string id = tutorial->Id();
    // Compares with the names gathered so far, so an id used three times is logged twice.
    if (std::find(names.begin(), names.end(), id) != names.end()) platform::Log::Error("Duplicated tutorial name.");
    names.push_back(std::move(id));
  }
  return names;
}

std::string DefaultTutorialControllerRepository::GenerateFileContent(const std::vector<std::string>& names) {
  std::string text = "//Generated automatically from DefaultTutorialControllerRepository \n\nstruct TutorialIds {\n";
  for (const std::string& name : names) text += "\tstatic constexpr const char* " + name + " = \"" + name + "\";\n";
  text += "};\n";
  return text;
}

bool DefaultTutorialControllerRepository::CheckFileChanged(const std::filesystem::path& path,
                                                           const std::string& content) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  // An empty file sets failbit on text, not on file, and text.str() stays empty, so it still
  // counts as different from any non-empty content.
  text << file.rdbuf();
  return !file.bad() && text.str() != content;
}

}  // namespace modules::Morvane::Tutorial
