// The saved player record: population of the real PlayerModel from any text, then its
// writing. What is written reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/core/PlayerModel.h"
#include "platform/core/Log.h"
#include "platform/system/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto prefs = [] {
    platform::Log::SetEnabled(false);
    auto store = std::make_shared<platform::MemoryPreferences>();
    platform::Preferences::SetCurrent(store);
    return store;
  }();
  prefs->DeleteAll();
  prefs->SetString(game::PlayerModel::PREFS_KEY, std::string(reinterpret_cast<const char*>(data), size));
  game::PlayerModel model;
  model.Load();
  const std::string text = model.ToText();
  model.Save();
  game::PlayerModel again;
  if (!again.Load() || again.ToText() != text) std::abort();
  return 0;
}
