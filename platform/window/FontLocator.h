#pragma once
// Finds the TrueType font texts are drawn with, at run time: $SNAKE_FONT when set, else
// the Debian font packages' known paths, else fontconfig's fc-match.
#include <filesystem>
#include <string>
#include <vector>

namespace platform::window {

struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;  // the regular one when no bold face is found
};

class FontLocator {
 public:
  static constexpr const char* ENV_VARIABLE = "SNAKE_FONT";

  // False with a message naming what was tried and how to fix it.
  static bool Find(FontFiles& out, std::string& error);
  // As Find, with the override and the search list given (for tests).
  static bool Find(const char* overridePath, const std::vector<std::filesystem::path>& candidates, bool askFontconfig,
                   FontFiles& out, std::string& error);
};

}  // namespace platform::window
