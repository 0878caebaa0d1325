#pragma once
// What a game-data text is read into. The login call is one: its members ("gameData",
// "dynamicData" and the rest) take their parts of the text.
#include "platform/serial/Fwd.h"

namespace framework {

class IGameDataTarget {
 public:
  virtual ~IGameDataTarget() = default;
  // Fills the target from the parsed text; errors are recorded in the context.
  virtual void PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) = 0;
};

}  // namespace framework
