#pragma once
// Test helper: a fresh folder under the system temp folder, removed with the object.
#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

  // Names of the entries directly inside `folder` (the whole temp folder by default), sorted.
  std::vector<std::string> Entries(const std::filesystem::path& folder = {}) const;

 private:
  std::filesystem::path _path;
};

// Whole file as text, empty when missing; test code only.
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace platform::testing
