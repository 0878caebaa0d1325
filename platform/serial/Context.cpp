/*
 * Builds the text of read errors: Path renders the segments entered so far, Error puts that before
 * its message, and Result joins messages.
 */
#include "platform/serial/Context.h"

namespace platform::serial {

std::string Result::error() const {
  std::string joined;
  for (const std::string& message : _errors) {
    if (!joined.empty()) joined += "; ";
    joined += message;
  }
  return joined;
}

ReadContext::~ReadContext() = default;

std::shared_ptr<void> ReadContext::CreateInstance(std::type_index, const Json&) { return nullptr; }

void ReadContext::Error(std::string_view message) {
  std::string line = Path();
  // At the root the path is empty and the message stands alone.
  if (!line.empty()) line += ": ";
  line += message;
  _errors.push_back(std::move(line));
}

std::string ReadContext::Path() const {
  std::string path;
  for (const Segment& segment : _path) {
    if (segment.isIndex) {
      path += '[';
      path += std::to_string(segment.index);
      path += ']';
    } else {
      // Only a key after something takes a dot: list, 3, x gives "list[3].x".
      if (!path.empty()) path += '.';
      path += segment.key;
    }
  }
  return path;
}

WriteContext::~WriteContext() = default;

}  // namespace platform::serial
