#pragma once
// The player's state as the server sends it. First cut: the server variables by name;
// the other kinds come with the rest of the model.
#include <map>
#include <string>

#include "framework/kernel/data/GameVariableModel.h"

namespace framework {

class IGameDynamicModel {
 public:
  virtual ~IGameDynamicModel() = default;
  virtual std::map<std::string, GameVariableModel>& GetGameVariables() = 0;
  // The variable of that name, or null.
  virtual const GameVariableModel* GetGameVariable(const std::string& name) const = 0;
};

class GameDynamicModel : public IGameDynamicModel {
 public:
  using Interfaces = std::tuple<IGameDynamicModel>;

  std::map<std::string, GameVariableModel> gameVariables;

  static void Describe(platform::serial::Fields<GameDynamicModel>& f) {
    f("gameVariables", &GameDynamicModel::gameVariables);
  }

  std::map<std::string, GameVariableModel>& GetGameVariables() override { return gameVariables; }
  const GameVariableModel* GetGameVariable(const std::string& name) const override {
    auto found = gameVariables.find(name);
    return found == gameVariables.end() ? nullptr : &found->second;
  }
};

}  // namespace framework
