/*
 * Keeps one process-wide array of names indexed by layer number, filled with the defaults on first
 * use and then edited in place. Lookups, masks and renames all go through that array, so a rename
 * is seen by the next query.
 */
#include "platform/physics/LayerNames.h"

#include <array>

#include "platform/core/Errors.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {
namespace {

using NameTable = std::array<std::string, Layers::COUNT>;

void FillDefaults(NameTable& table) {
  // Clearing first makes a reset unname the layers that have no default.
  for (std::string& name : table) name.clear();
  for (const Layers::Named& named : Layers::DEFAULT_NAMES) table[static_cast<size_t>(named.layer)] = named.name;
}

NameTable& Table() {
  static NameTable table = [] {
    NameTable names;
    FillDefaults(names);
    return names;
  }();
  return table;
}

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& table = Table();
  // If two layers share a name, the lower number wins.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= Layers::COUNT) return none;
  return Table()[static_cast<size_t>(layer)];
}

int LayerNames::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= Layers::Mask(layer);
  return mask;
}

void LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= Layers::COUNT) throw MisuseError("LayerNames::SetName: layer " + std::to_string(layer) + " is not 0..31");
  Table()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::ResetToDefaults() { FillDefaults(Table()); }

}  // namespace platform
