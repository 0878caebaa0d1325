#pragma once
// A numeric property of a game unit in three layers:
//   Character  the unit's own value
//   Equipped   Character, then the equipped modifiers in order, then the equipped linkers
//   Modified   Equipped, then the modifiers in order, then the linkers
// A change of a layer recomputes the layers above it; the Modified layer is computed
// aside and published once, so observers see one change per recomputation.
//
// Adding a modifier applies it to its layer, keeps it in that layer's list and
// recomputes the layers above. A permanent modifier is applied once and kept in no list:
// the next recomputation of its layer starts from the layer below without it (on the
// Character layer, which is never recomputed, it stays). Nothing makes a permanent
// Equipped or Modified modifier today. No list keeps Character modifiers: one that is
// not permanent acts as a permanent one.
//
// A linker of the Equipped layer is replayed with the Equipped layer, the others with
// the Modified layer; a Character linker is applied once and un-applied at removal.
#include <functional>
#include <memory>
#include <vector>

#include "framework/meta/stats/IStat.h"
#include "framework/meta/stats/StatLinker.h"
#include "framework/meta/stats/StatModifier.h"
#include "platform/reactive/ReactiveProperty.h"

namespace framework {

class Stat : public IStat, public IStatLinkable {
 public:
  // All three layers start at baseValue.
  Stat(const StatType& type, float baseValue);

  const StatType& Type() const override { return *_type; }
  float GetValue(EStatValueType valueType) const override;
  float GetBaseValue() const override { return equippedValue; }
  float GetCurrentValue() const override { return modifiedValue->Value(); }

  // Change the layer, then recompute the layers above it.
  void SetValue(EStatValueType valueType, float value);
  void AddValue(EStatValueType valueType, float value);
  void SubstractValue(EStatValueType valueType, float value);
  // Change the Modified layer only; the next recomputation replaces it.
  void AddToModifiedValue(float value);
  void SubstractFromModifiedValue(float value);
  void SetModifiedValue(float value);

  void AddModifier(const std::shared_ptr<StatModifier>& modifier) override;
  // Only a modifier its layer's list holds: un-applied, removed, the layers above
  // recomputed.
  void DeleteModifier(const std::shared_ptr<StatModifier>& modifier) override;
  // Empties that layer's list (nothing for Character), then recomputes from Character up.
  void ClearModifiers(EStatValueType valueType);
  void ClearModifiers() override;

  void AddLinker(const std::shared_ptr<StatLinker>& linker) override;
  void RemoveLinker(const std::shared_ptr<StatLinker>& linker) override;
  void ClearLinkers() override;

  platform::Observable<float> Where(std::function<bool(const float&)> predicate) override;
  platform::Observable<float> SubscribeOnValueChange() override;
  // The values lower than the one before them. Each subscription compares with the last
  // value it heard itself, starting from the value at its subscription, so every
  // subscriber hears every drop.
  platform::Observable<float> OnValueDecreased() override;

  // A stat of type NONE whose values are all 0, which ignores every modifier and whose
  // streams are empty.
  static const std::shared_ptr<IStat>& NullStat();

  const std::vector<std::shared_ptr<StatModifier>>& EquippedModifiers() const { return _equippedModifiers; }
  const std::vector<std::shared_ptr<StatModifier>>& Modifiers() const { return _modifiers; }

 private:
  friend class StatModifier;
  friend class StatLinker;

  float Layer(EStatValueType layer) const;
  void SetLayer(EStatValueType layer, float value);
  void ShiftLayer(EStatValueType layer, float delta) { SetLayer(layer, Layer(layer) + delta); }
  // Recomputes the layers above `changed`.
  void CalculateValue(EStatValueType changed);
  void RecomputeEquipped();
  void RecomputeModified();
  std::vector<std::shared_ptr<StatModifier>>* ListOf(EStatValueType layer);

  const StatType* _type;
  float characterValue;
  float equippedValue;
  std::shared_ptr<platform::ReactiveProperty<float>> modifiedValue;
  std::vector<std::shared_ptr<StatModifier>> _equippedModifiers;
  std::vector<std::shared_ptr<StatModifier>> _modifiers;
  std::vector<std::shared_ptr<StatLinker>> _equippedLinkers;
  std::vector<std::shared_ptr<StatLinker>> _linkers;
  bool _recomputing = false;  // the Modified layer is being computed in _scratch
  float _scratch = 0;
};

}  // namespace framework
