#pragma once
// One script line as a command: what it restricts taps to while it runs, how it reads its
// words, and the routine that does its work. A new instance serves one run of one line.
// Parsing reports words that are missing or unreadable as parse errors with their column;
// number words read as "en-US" (a decimal comma gives 0).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/guidance/commands/TxtCommandPorts.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace platform {
class Transform;
}

namespace modules::guidance {

// Where a script could not be read, and what was expected there.
struct TxtParseError {
  std::string launchId;
  int line = 0;              // in its own text (the macros text or the script)
  bool inMacrosText = false;
  std::string macro;         // for a line expanded from a macro call on `line`
  int column = 0;            // 1-based; the line's end when a word is missing
  std::string expected;
  std::string Message() const;
};

// Collects the errors of one line while it is parsed.
struct TxtParseSink {
  TxtParseError where;  // all but column and expected
  int columnBase = 0;   // the trimmed line's offset in its text line
  std::vector<TxtParseError>* errors = nullptr;
};

class TxtCommandBase : public platform::di::IInjectable {
 public:
  enum class eLockType { Lock = 0, Background = 1, None = 2 };

  ~TxtCommandBase() override = default;
  // Commands take their services from the container that makes them.
  void Inject(platform::di::Container&) override {}

  // The 1-based line of the combined text (macros text first) that produced the command.
  int32_t LineNumber = 0;

  virtual eLockType BlockType() const { return eLockType::Lock; }
  virtual platform::Routine Process() = 0;
  virtual void Parse(const std::string& line);
  virtual std::vector<std::string> GetParsedLine(const std::string& line);
  // When the command list is finished.
  virtual void OnFinish() {}

  // Reads the words, reporting into sink; answers whether the line was read whole.
  bool ParseLine(const std::string& line, TxtParseSink& sink);

  static bool TryParseFloat(std::string_view text, float& value);
  static std::vector<std::string> GetVectorNumbers(std::string_view field);
  static platform::Vec2 ParseToVector2(std::string_view field);
  static platform::Vec3 ParseToVector3(std::string_view field);
  // Splits at every single space (two in a row give an empty word).
  static std::vector<std::string> SplitWords(std::string_view line);

 protected:
  // A number word; an unreadable one gives 0.
  static float ReadFloat(std::string_view word);
  // Each reports a parse error (and answers false) when the word is missing or unreadable.
  bool RequireWord(const std::vector<std::string>& words, size_t index, std::string_view expected);
  bool ReadWholeNumber(const std::vector<std::string>& words, size_t index, int32_t& value);
  bool ReadBoolean(const std::vector<std::string>& words, size_t index, bool& value);
  void ParseFailed(size_t wordIndex, std::string_view expected);
  static bool HasExactWord(const std::vector<std::string>& words, std::string_view word);

  // Split keeping each word's 0-based start in the line; every occurrence of `span` (when
  // not empty) reads as the one word "_".
  std::vector<std::string> SplitKeepingColumns(std::string_view line, std::string_view span);

 private:
  TxtParseSink* _sink = nullptr;
  bool _failed = false;
  std::vector<int> _columns;
  int _lineLength = 0;
};

// A command that names a scene object: a quoted name may hold spaces; the target is found
// when the routine starts, in the targetable registry first, then among active objects.
// The target may be destroyed while the command waits: a command reads it again only
// after TargetGone has said it still lives.
class TxtCommandTargetable : public TxtCommandBase {
 public:
  std::shared_ptr<ITargetableService> targetableService;
  platform::Ref<platform::Transform> Target;

  void Inject(platform::di::Container& container) override;

  void Parse(const std::string& line) override;
  std::vector<std::string> GetParsedLine(const std::string& line) override;
  // Answers the target, or logs "target not found" and answers nullptr.
  platform::Transform* ParseTarget(const std::string& targetName);
  // True, with a logged line naming the command, once the found target has been destroyed.
  bool TargetGone(std::string_view command) const;

 protected:
  bool HasQuotedName() const { return !_quotedName.empty(); }
  std::string QuotedName() const { return HasQuotedName() ? _quotedName.substr(1, _quotedName.size() - 2) : ""; }

 private:
  std::string _quotedName;  // the span, quotes included
  std::string _targetName;  // as last looked up
};

// The first active object of that name in the loaded scenes (depth first, scene order).
platform::SceneObject* FindActiveObject(std::string_view name);

}  // namespace modules::guidance
