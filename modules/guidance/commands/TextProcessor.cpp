/*
 * Runs through the combined script text once, storing macro blocks as it meets them and turning
 * the other lines into parsed commands. A macro must therefore be defined above its first call, or
 * in an earlier call on the same processor, since the table stays. ProcessLines counts lines for
 * error positions, ExpandMacroLine fills in a call's words, and AddCommand resolves and parses the
 * command. Commands and parse errors gather in one Result.
 */
#include "modules/guidance/commands/TextProcessor.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace modules::guidance {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The count of characters cut from the front goes to leading, so that columns found in the trimmed
// text can be moved back to the line as written.
std::string Trim(const std::string& s, int* leading = nullptr) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  if (leading) *leading = static_cast<int>(b);
  return s.substr(b, e - b);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Container errors may wrap their cause; the outer message is logged first, then one level of
// nested cause. A nested object that is not a std::exception is swallowed.
void LogNested(const std::exception& e) {
  platform::Log::Error(e.what());
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    platform::Log::Error(inner.what());
  } catch (...) {
  }
}

}  // namespace

std::string TextProcessor::ExpandMacroLine(const std::string& bodyLine, const std::vector<std::string>& words) {
  // A placeholder is "$" and all the digits after it, so "$10" is word 10, never word 1
  // and "0"; one without a word stays as written.
  std::string line;
  for (size_t i = 0; i < bodyLine.size();) {
    // For an ordinary character end stays at i + 1, so the else branch copies that one character;
    // a "$" without digits is copied the same way.
    size_t end = i + 1;
    while (bodyLine[i] == '$' && end < bodyLine.size() && std::isdigit(static_cast<unsigned char>(bodyLine[end]))) ++end;
    // At most nine digits after the "$" are converted, which keeps std::stoul within range; a
    // longer run is copied as written.
    if (end > i + 1 && end - i <= 10) {
      const size_t index = std::stoul(bodyLine.substr(i + 1, end - i - 1));
      line += index < words.size() ? words[index] : bodyLine.substr(i, end - i);
    } else {
      line.append(bodyLine, i, end - i);
    }
    i = end;
  }
  return line;
}

TextProcessor::Result TextProcessor::ProcessLines(const std::vector<std::string>& lines, const std::string& launchId,
                                                  int macrosLineCount) {
  Result result;
  const auto where = [&](int counter) {
    TxtParseError w;
    w.launchId = launchId;
    w.inMacrosText = counter <= macrosLineCount;
    w.line = w.inMacrosText ? counter : counter - macrosLineCount;
    return w;
  };
  int counter = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int leading = 0;
    const std::string line = Trim(lines[i], &leading);
    ++counter;
    if (line.empty() || line.starts_with("//")) continue;
    if (Upper(line).starts_with("MACRO")) {
      // The name is word 1 of the line as written, before trimming.
      const std::vector<std::string> opening = TxtCommandBase::SplitWords(lines[i]);
      std::vector<std::string> body;
      size_t j = i + 1;
      for (; j < lines.size(); ++j) {
        const std::string bodyLine = Trim(lines[j]);
        if (Upper(bodyLine) == "END MACRO") break;
        body.push_back(bodyLine);
      }
      if (opening.size() < 2) {
        TxtParseError error = where(counter);
        error.column = static_cast<int>(lines[i].size()) + 1;
        error.expected = "a macro name";
        result.errors.push_back(std::move(error));
      } else if (!_macros.contains(opening[1])) {
        _macros.emplace(opening[1], std::move(body));
      }
      // Adds the body and the END MACRO line to the count. A block opening at index 4 and closing
      // at index 7 moves it from 5 to 8. Without a closing line j is lines.size(), and the min
      // stops the count at the last line.
      counter += static_cast<int>(std::min(j, lines.size() - 1) - i);
      i = j;  // the loop's ++i resumes after "END MACRO"
      continue;
    }
    const std::vector<std::string> words = TxtCommandBase::SplitWords(line);
    // Macro names are matched with their case as written and are looked up before commands, so a
    // macro hides a command of the same name.
    if (auto macro = _macros.find(words[0]); macro != _macros.end()) {
      for (const std::string& bodyLine : macro->second) {
        const std::string expanded = ExpandMacroLine(bodyLine, words);
        platform::Log::Info("#macro# Expanding " + bodyLine + " to " + expanded);
        TxtParseError w = where(counter);
        w.macro = macro->first;
        // Expanded lines go straight to AddCommand, so a macro call inside a macro body is not
        // expanded. Their columns count within the expanded text, hence the base of 0.
        AddCommand(expanded, counter, 0, std::move(w), result);
      }
      continue;
    }
    AddCommand(line, counter, leading, where(counter), result);
  }
  return result;
}

void TextProcessor::AddCommand(const std::string& line, int lineNumber, int columnBase, TxtParseError where,
                               Result& result) {
  // SplitWords returns at least one word even for an empty line, so index 0 exists.
  const std::string id = Upper(TxtCommandBase::SplitWords(line)[0]);
  std::shared_ptr<TxtCommandBase> command;
  try {
    command = _container->TryResolveId<TxtCommandBase>(id);
  } catch (const std::exception& e) {
    // A command whose creation throws is logged with its cause and then treated like an unknown
    // one: the line is skipped and processing goes on.
    LogNested(e);
  }
  if (!command) {
    platform::Log::Error("Not recognized command on dialog. Command " + line + " (line " + std::to_string(where.line) +
                         ", column " + std::to_string(columnBase + 1) + ")");
    return;
  }
  TxtParseSink sink;
  sink.where = std::move(where);
  sink.columnBase = columnBase;
  sink.errors = &result.errors;
  // The result of ParseLine is not used: a command with unreadable words still joins the list, and
  // its errors are in result.errors.
  command->ParseLine(line, sink);
  command->LineNumber = lineNumber;
  result.commands.push_back(std::move(command));
}

}  // namespace modules::guidance
