/*
 * Turns a comma-separated text into map entries. The text is consumed from the front, one entry at
 * a time, each trimmed, split at its first equals sign and its right side handed to
 * Behaviour::Parse. Results gather in a copy of the caller's map, which replaces the original only
 * once the last entry has read.
 */
#include "platform/sdk/StandInChoice.h"

namespace platform::sdk {

namespace {
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
}  // namespace

bool ParseStandInChoice(std::string_view text, StandInChoice& choice, std::string& why) {
  StandInChoice read = choice;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = Trim(text.substr(0, comma));
    // With no comma left, npos + 1 would wrap to 0 and the same text would be read for ever, so
    // the rest is set empty.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (entry.empty()) continue;
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      why = "'" + std::string(entry) + "' is not name=behaviour";
      return false;
    }
    const std::string_view name = Trim(entry.substr(0, equals));
    if (name.empty()) {
      why = "'" + std::string(entry) + "' names no stand-in";
      return false;
    }
    std::string reason;
    const auto behaviour = Behaviour::Parse(Trim(entry.substr(equals + 1)), &reason);
    if (!behaviour) {
      why = std::string(name) + ": " + reason;
      return false;
    }
    read.insert_or_assign(std::string(name), *behaviour);
  }
  choice = std::move(read);
  return true;
}

}  // namespace platform::sdk
