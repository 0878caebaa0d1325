#pragma once
// Builds characters: the inventories the record names, found in the inventory registry
// (ids it does not hold are skipped), keyed by their template, and the static model's
// leveling curves.
#include <memory>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/characters/Character.h"
#include "platform/di/Injectable.h"

namespace framework {

class IGameStaticModel;

template <class TCharacter, class TStatic, class TDynamic>
class ICharacterFactory {
 public:
  virtual ~ICharacterFactory() = default;
  virtual std::shared_ptr<TCharacter> Create(std::shared_ptr<const TStatic> templateModel,
                                             std::shared_ptr<TDynamic> record) = 0;
};

class CharacterFactory : public ICharacterFactory<Character, CharacterStaticModel, CharacterDynamicModel>,
                         public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<ICharacterFactory<Character, CharacterStaticModel, CharacterDynamicModel>>;

  // The static model and the inventory registry.
  void Inject(platform::di::Container& container) override;

  std::shared_ptr<Character> Create(std::shared_ptr<const CharacterStaticModel> templateModel,
                                    std::shared_ptr<CharacterDynamicModel> record) override;

 private:
  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<IWarehouse<Inventory>> _inventories;
};

}  // namespace framework
