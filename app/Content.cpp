#include "app/Content.h"

namespace app {

bool RegisterContent(platform::Engine&, const HostOptions& options, std::string& error) {
  if (!options.inputFile.empty()) {
    error = "--input needs the input layer, which this build does not have yet";
    return false;
  }
  return true;
}

}  // namespace app
