#pragma once
// One player entry of the dynamic data: the ids of what the player owns, and the owned
// characters as entities, which the player registry fills.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/IModel.h"
#include "framework/meta/characters/Character.h"
#include "framework/records/CharacterRecords.h"

namespace framework::Core {

class Player : public IModel {
 public:
  Player() = default;
  explicit Player(std::shared_ptr<PlayerDynamicModel> data) { Init(std::move(data)); }

  virtual void Init(std::shared_ptr<PlayerDynamicModel> data) { Data = std::move(data); }

  std::shared_ptr<PlayerDynamicModel> Data;
  std::vector<std::shared_ptr<Character>> OwnedCharacters;

  // The record has no id of its own: the player is known by the id it is registered under.
  std::string Id() const override { return _id; }
  void SetId(const std::string& id) override { _id = id; }

 private:
  std::string _id;
};

}  // namespace framework::Core
