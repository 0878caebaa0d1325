#pragma once
// The player's state as the server sends it. First cut: the server variables by name;
// the other kinds come with the rest of the model.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/data/GameVariableModel.h"

namespace framework {

class IGameDynamicModel {
 public:
  virtual ~IGameDynamicModel() = default;
  // The model as a reply member ("dynamicData"): filled in place, written whole.
  virtual void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) = 0;
  virtual void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const = 0;
  virtual std::map<std::string, GameVariableModel>& GetGameVariables() = 0;
  // The variable of that name, or null.
  virtual const GameVariableModel* GetGameVariable(const std::string& name) const = 0;

  // The variables whose names begin with the prefix, in name order. Read again after
  // the variables change: the entries point into the map.
  std::vector<const GameVariableModel*> GetVariablesStartingWith(std::string_view prefix) {
    std::vector<const GameVariableModel*> found;
    const std::map<std::string, GameVariableModel>& variables = GetGameVariables();
    for (auto it = variables.lower_bound(std::string(prefix));
         it != variables.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
      found.push_back(&it->second);
    return found;
  }
};

class GameDynamicModel : public IGameDynamicModel {
 public:
  using Interfaces = std::tuple<IGameDynamicModel>;

  std::map<std::string, GameVariableModel> gameVariables;

  static void Describe(platform::serial::Fields<GameDynamicModel>& f) {
    f("gameVariables", &GameDynamicModel::gameVariables);
  }

  void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    platform::serial::Converter<GameDynamicModel>::Read(in, *this, context);
  }
  void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const override {
    platform::serial::Converter<GameDynamicModel>::Write(*this, out, context);
  }

  std::map<std::string, GameVariableModel>& GetGameVariables() override { return gameVariables; }
  const GameVariableModel* GetGameVariable(const std::string& name) const override {
    auto found = gameVariables.find(name);
    return found == gameVariables.end() ? nullptr : &found->second;
  }
};

}  // namespace framework

// A live model as a member of a reply record: populated in place, never replaced.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>> {
  static void Write(const std::shared_ptr<framework::IGameDynamicModel>& model, Json& out, WriteContext& context);
  static void Read(const Json& in, std::shared_ptr<framework::IGameDynamicModel>& model, ReadContext& context);
};
