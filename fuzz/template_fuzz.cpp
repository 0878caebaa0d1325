// Templates from content: any JSON instantiated, stepped one frame and destroyed.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::Log::SetEnabled(false), true);
  (void)quiet;
  auto json = std::make_shared<platform::serial::Json>();
  // Input that does not parse as JSON ends the run here, so the engine below only meets
  // well-formed documents.
  if (!platform::serial::ParseText(std::string_view(reinterpret_cast<const char*>(data), size), *json).ok()) return 0;
  platform::Engine engine;
  platform::UseAssetScenes(engine);
  platform::Template fuzzed("Fuzz", json);
  if (platform::SceneObject* root = platform::Instantiate(fuzzed)) {
    engine.Frame(1.0f / 60);
    engine.Destroy(*root);
  }
  // This frame also runs when Instantiate answered null, and after a Destroy it steps the engine
  // once more without using root again.
  engine.Frame(1.0f / 60);
  return 0;
}
