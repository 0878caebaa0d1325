#pragma once
// Materials are names; a material may declare float properties (with their defaults) in
// the data asset "Materials/<name>". A renderer's MaterialInstance is its own copy of
// those values and of the main texture offset: changing one renderer's copy leaves every
// other renderer of the material alone.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"

namespace platform {

struct MaterialFloat {
  std::string name;
  float value = 0;
  static void Describe(serial::Fields<MaterialFloat>& f);
};

struct MaterialDefinition {
  std::vector<MaterialFloat> floats;
  static void Describe(serial::Fields<MaterialDefinition>& f);
  // The declaration of a material; an empty one when the material declares nothing.
  static const MaterialDefinition& Of(std::string_view material);
};

class MaterialInstance {
 public:
  MaterialInstance() = default;
  explicit MaterialInstance(std::string material);

  const std::string& Material() const { return _material; }
  Vec2 mainTextureOffset{0};

  bool HasFloat(std::string_view name) const { return Find(name) != nullptr; }
  // 0 for a float the material does not declare.
  float GetFloat(std::string_view name) const;
  // Only a declared float takes the value; false (and nothing changed) otherwise.
  bool SetFloat(std::string_view name, float value);

 private:
  const MaterialFloat* Find(std::string_view name) const;
  std::string _material;
  std::vector<MaterialFloat> _floats;
};

}  // namespace platform
