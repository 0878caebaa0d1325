#include "app/Content.h"

#include "platform/input/InputScript.h"
#include "platform/render/RenderComponents.h"

namespace app {

bool RegisterContent(platform::Engine& engine, const HostOptions& options, std::string& error) {
  platform::RegisterRenderComponents();
  if (!options.inputFile.empty()) {
    std::string why;
    auto script = platform::InputScript::Load(options.inputFile, why);
    if (!script) {
      error = "--input: " + why;
      return false;
    }
    platform::InputScriptPlayer::Of(engine).Play(std::move(*script));
  }
  return true;
}

}  // namespace app
