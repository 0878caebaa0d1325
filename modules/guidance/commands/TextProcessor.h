#pragma once
// Turns script lines into commands: skips blank and "//" lines, keeps MACRO ... END MACRO
// blocks in a table that outlives the launch (the first definition of a name wins),
// expands macro calls with their numbered parameters, and asks the container for the
// command bound under each line's upper-cased first word.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "modules/guidance/commands/TxtCommandBase.h"

namespace platform::di {
class Container;
}

namespace modules::guidance {

class TextProcessor {
 public:
  explicit TextProcessor(platform::di::Container& container) : _container(&container) {}

  struct Result {
    std::vector<std::shared_ptr<TxtCommandBase>> commands;
    std::vector<TxtParseError> errors;
  };

  // The lines of the combined text; the first macrosLineCount of them are the macros text.
  Result ProcessLines(const std::vector<std::string>& lines, const std::string& launchId, int macrosLineCount);

  // "$10" with eleven words becomes word 10, not word 1 and "0".
  static std::string ExpandMacroLine(const std::string& bodyLine, const std::vector<std::string>& words);

  bool HasMacro(const std::string& name) const { return _macros.contains(name); }

 private:
  void AddCommand(const std::string& line, int lineNumber, int columnBase, TxtParseError where, Result& result);

  platform::di::Container* _container;
  std::unordered_map<std::string, std::vector<std::string>> _macros;
};

}  // namespace modules::guidance
