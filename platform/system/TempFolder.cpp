/*
 * Gives each object its own directory, named from the process id, a counter shared by the whole
 * process and a random number, and deletes the tree with the object; the text helpers use binary
 * mode, so line endings pass through unchanged.
 */
#include "platform/system/TempFolder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace platform::testing {

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  auto name = "platform_system-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(random());
  _path = std::filesystem::temp_directory_path() / name;
  // create_directory returns false for a folder that already exists, so a name clash throws here
  // rather than sharing a folder that the destructor would later delete.
  if (!std::filesystem::create_directory(_path)) throw std::runtime_error("temp folder exists: " + _path.string());
}

TempFolder::~TempFolder() {
  // With an error code a failed removal is ignored; a filesystem_error leaving a destructor would
  // end the process.
  std::error_code error;
  std::filesystem::remove_all(_path, error);
}

std::vector<std::string> TempFolder::Entries(const std::filesystem::path& folder) const {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder.empty() ? _path : folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, so tests can compare the list only once it is sorted.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace platform::testing
