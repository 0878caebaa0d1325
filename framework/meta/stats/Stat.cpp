/*
 * Carries a change from the layer it touches up to the published Modified value. Setting a value
 * or adding a modifier writes one layer directly, then CalculateValue rebuilds the layers above it
 * by replaying the stored modifiers and linkers. Linkers write back into the same stat through
 * Layer and SetLayer, which redirect Modified to _scratch while _recomputing is set.
 */
#include "framework/meta/stats/Stat.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"

namespace framework {
namespace {

// Removes one occurrence at most and compares pointers, not contents, so an item added twice needs
// two calls.
template <class T>
bool EraseFirst(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

class NullStatImpl final : public IStat {
 public:
  const StatType& Type() const override { return StatType::NONE; }
  float GetValue(EStatValueType) const override { return 0; }
  float GetBaseValue() const override { return 0; }
  float GetCurrentValue() const override { return 0; }
  void AddModifier(const std::shared_ptr<StatModifier>&) override {}
  void DeleteModifier(const std::shared_ptr<StatModifier>&) override {}
  void ClearModifiers() override {}
  platform::Observable<float> Where(std::function<bool(const float&)>) override { return {}; }
  platform::Observable<float> SubscribeOnValueChange() override { return {}; }
  platform::Observable<float> OnValueDecreased() override { return {}; }
};

}  // namespace

// Keeps only the address of type, so the StatType has to outlive the stat.
Stat::Stat(const StatType& type, float baseValue)
    : _type(&type),
      characterValue(baseValue),
      equippedValue(baseValue),
      modifiedValue(std::make_shared<platform::ReactiveProperty<float>>(baseValue)) {}

const std::shared_ptr<IStat>& Stat::NullStat() {
  static const std::shared_ptr<IStat> stat = std::make_shared<NullStatImpl>();
  return stat;
}

float Stat::GetValue(EStatValueType valueType) const {
  switch (valueType) {
    case EStatValueType::Character: return characterValue;
    case EStatValueType::Equipped: return equippedValue;
    case EStatValueType::Modified: return modifiedValue->Value();
  }
  return 0;
}

float Stat::Layer(EStatValueType layer) const {
  if (layer == EStatValueType::Modified && _recomputing) return _scratch;
  return GetValue(layer);
}

// A bare write that recomputes nothing. Linkers reach it through ShiftLayer in the middle of a
// replay, so calling CalculateValue from here would start the replay again from inside itself.
void Stat::SetLayer(EStatValueType layer, float value) {
  switch (layer) {
    case EStatValueType::Character: characterValue = value; return;
    case EStatValueType::Equipped: equippedValue = value; return;
    case EStatValueType::Modified:
      if (_recomputing)
        _scratch = value;
      else
        modifiedValue->SetValue(value);
      return;
  }
}

void Stat::SetValue(EStatValueType valueType, float value) {
  SetLayer(valueType, value);
  CalculateValue(valueType);
}
void Stat::AddValue(EStatValueType valueType, float value) { SetValue(valueType, GetValue(valueType) + value); }
void Stat::SubstractValue(EStatValueType valueType, float value) { SetValue(valueType, GetValue(valueType) - value); }

void Stat::AddToModifiedValue(float value) { modifiedValue->SetValue(modifiedValue->Value() + value); }
void Stat::SubstractFromModifiedValue(float value) { modifiedValue->SetValue(modifiedValue->Value() - value); }
void Stat::SetModifiedValue(float value) { modifiedValue->SetValue(value); }

// A change of Modified needs no work, as no layer lies above it. With Character 100, an Equipped
// modifier adding 20 and a Modified one adding -30, setting Character to 200 gives Equipped 220
// and Modified 190.
void Stat::CalculateValue(EStatValueType changed) {
  if (changed == EStatValueType::Character)
    RecomputeEquipped();
  else if (changed == EStatValueType::Equipped)
    RecomputeModified();
}

void Stat::RecomputeEquipped() {
  equippedValue = characterValue;
  for (const auto& modifier : _equippedModifiers) modifier->ApplyTo(*this);
  for (const auto& linker : _equippedLinkers) linker->ApplyTo(*this);
  RecomputeModified();
}

void Stat::RecomputeModified() {
  _scratch = equippedValue;
  _recomputing = true;
  for (const auto& modifier : _modifiers) modifier->ApplyTo(*this);
  // Character linkers sit in this list too. They were applied when added, and replaying them here
  // would add their share to Character again at each recomputation.
  for (const auto& linker : _linkers)
    if (linker->valueType == EStatValueType::Modified) linker->ApplyTo(*this);
  // Cleared before publishing, so a subscriber that changes the stat from its callback writes the
  // real value and not _scratch.
  _recomputing = false;
  modifiedValue->SetValue(_scratch);
}

std::vector<std::shared_ptr<StatModifier>>* Stat::ListOf(EStatValueType layer) {
  switch (layer) {
    case EStatValueType::Equipped: return &_equippedModifiers;
    case EStatValueType::Modified: return &_modifiers;
    case EStatValueType::Character: return nullptr;
  }
  return nullptr;
}

void Stat::AddModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) {
    platform::Log::Error("#Stats# Received modifier is null");
    return;
  }
  if (modifier == StatModifier::NullModifier()) return;
  // Applied directly because CalculateValue only rebuilds the layers above this one; for a
  // Modified modifier it does nothing at all.
  modifier->ApplyTo(*this);
  if (!modifier->IsPermanent)
    if (auto* list = ListOf(modifier->valueType)) list->push_back(modifier);
  CalculateValue(modifier->valueType);
}

void Stat::DeleteModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) return;
  auto* list = ListOf(modifier->valueType);
  // Has to come before UnApplyFrom: without it, a modifier that was never added would still be
  // un-applied and change the layer.
  if (!list || std::find(list->begin(), list->end(), modifier) == list->end()) return;
  modifier->UnApplyFrom(*this);
  EraseFirst(*list, modifier);
  CalculateValue(modifier->valueType);
}

void Stat::ClearModifiers(EStatValueType valueType) {
  auto* list = ListOf(valueType);
  if (!list) return;
  list->clear();
  // Starts from Character even when only the Modified list was emptied, so a value written
  // straight into Equipped with SetValue is lost as well.
  CalculateValue(EStatValueType::Character);
}

void Stat::ClearModifiers() {
  _equippedModifiers.clear();
  _modifiers.clear();
  CalculateValue(EStatValueType::Character);
}

void Stat::AddLinker(const std::shared_ptr<StatLinker>& linker) {
  if (!linker) {
    platform::Log::Error("#Stat# Trying to add a null linker");
    return;
  }
  (linker->valueType == EStatValueType::Equipped ? _equippedLinkers : _linkers).push_back(linker);
  linker->ApplyTo(*this);
}

void Stat::RemoveLinker(const std::shared_ptr<StatLinker>& linker) {
  if (!linker) {
    platform::Log::Error("#Stat# Trying to remove a null linker");
    return;
  }
  // The second search runs only if the first finds nothing. A linker found in neither list is not
  // un-applied, so removing an unknown one leaves the values alone.
  if (EraseFirst(_equippedLinkers, linker) || EraseFirst(_linkers, linker)) linker->UnApplyFrom(*this);
}

void Stat::ClearLinkers() {
  auto equipped = std::move(_equippedLinkers);
  auto others = std::move(_linkers);
  _equippedLinkers.clear();
  _linkers.clear();
  for (const auto& linker : equipped) linker->UnApplyFrom(*this);
  for (const auto& linker : others) linker->UnApplyFrom(*this);
}

platform::Observable<float> Stat::Where(std::function<bool(const float&)> predicate) {
  return SubscribeOnValueChange().Where(std::move(predicate));
}

platform::Observable<float> Stat::SubscribeOnValueChange() { return platform::Observable<float>::Of(modifiedValue); }

platform::Observable<float> Stat::OnValueDecreased() {
  return SubscribeOnValueChange().WhereEach([] {
    // The previous value lives inside the predicate, and the outer lambda makes a fresh predicate
    // each time it is called. For 100, 90, 95, 70 it passes 90 and 70; the first value has no
    // predecessor, and an equal one is no drop.
    return [last = std::optional<float>()](const float& value) mutable {
      const bool lower = last && value < *last;
      last = value;
      return lower;
    };
  });
}

}  // namespace framework
