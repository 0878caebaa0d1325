#pragma once
// The game-data part of a registration or login reply: the bundle it names and the two
// live models its members "gameData" and "dynamicData" fill in place. The login call
// holds the same members; this record serves wherever a reply's game data is read alone.
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDataTarget.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct GameDataBundle {
  std::string bundleName;
  std::string crc;  // the MD5 of the bundle's plain text
  static void Describe(platform::serial::Fields<GameDataBundle>& f);
};

class GameDataReply : public IGameDataTarget {
 public:
  GameDataReply() = default;
  GameDataReply(std::shared_ptr<IGameStaticModel> staticModel, std::shared_ptr<IGameDynamicModel> dynamicModel)
      : gameData(std::move(staticModel)), dynamicData(std::move(dynamicModel)) {}

  GameDataBundle gameDataBundle;
  std::shared_ptr<IGameStaticModel> gameData;
  std::shared_ptr<IGameDynamicModel> dynamicData;

  static void Describe(platform::serial::Fields<GameDataReply>& f);
  void PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) override;
};

}  // namespace framework
