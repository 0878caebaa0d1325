#pragma once
// Layers by name, as the project names them (Layers::DEFAULT_NAMES until changed), for
// queries that filter by a named layer and for content that names an object's layer.
// Names are exact and case-sensitive. One table per process.
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class LayerNames {
 public:
  // The layer of that name; -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The layer's name; empty for an unnamed layer or one outside 0..31.
  static const std::string& LayerToName(int layer);
  // The mask of the named layers; a name no layer has adds nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (empty unnames it); a layer outside 0..31 is misuse.
  static void SetName(int layer, std::string name);
  static void ResetToDefaults();
};

}  // namespace platform
