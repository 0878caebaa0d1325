#pragma once
// Colour conversions and distances, template instantiation with a pose, and the editor
// input prefix.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace framework {

class Tools {
 public:
  struct CIE_LAB {
    float L = 0, A = 0, B = 0;
  };
  // A colour of four 8-bit channels.
  struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
  };

  // Six hexadecimal digits, red, green and blue (either case, no "#"), each pair divided
  // by 255; alpha 1. White space around a pair is accepted and characters after the sixth
  // are ignored. None for fewer than six characters or a pair that is not hexadecimal.
  static std::optional<platform::Color> HexToRGB(std::string_view hex);
  // "RRGGBB" in capitals; alpha is dropped.
  static std::string ColorToHex(const Color32& color);
  // Sum over red, green and blue of the whole part of |a - b| * 255 (alpha ignored).
  static int32_t Distance(const platform::Color& a, const platform::Color& b);
  // CIE XYZ on a 0..100 scale of an sRGB colour (alpha ignored).
  static platform::Vec3 RGBToXYZ(const platform::Color& color);
  // The XYZ values taken as they come, without a reference white.
  static CIE_LAB XYZToCIE_LAB(const platform::Vec3& xyz);
  // The CIE94 difference of the two colours' L*a*b* values.
  static float ColorDistance(const platform::Color& a, const platform::Color& b);

  // A copy of the template at the position and rotation, then parented under `parent`,
  // keeping its world pose when `worlPositionStays` is set. Null, logged, for a template
  // that is not an object template.
  static platform::SceneObject* Instantiate(const platform::Template& t, platform::Transform* parent,
                                            const platform::Vec3& position, const platform::Quat& rotation,
                                            bool worlPositionStays);
  // The T of a copy placed as above (at the origin, unrotated, without parent in the
  // one-argument form); null when the copy has no T.
  template <class T>
  static T* Instantiate(const platform::Template& t) {
    return Instantiate<T>(t, nullptr, platform::Vec3(0), platform::math::Identity(), false);
  }
  template <class T>
  static T* Instantiate(const platform::Template& t, platform::Transform* parent, const platform::Vec3& position,
                        const platform::Quat& rotation, bool worlPositionStays) {
    platform::SceneObject* copy = Instantiate(t, parent, position, rotation, worlPositionStays);
    return copy ? copy->GetComponent<T>() : nullptr;
  }

  // The editor's input prefix key; there is no editor here, so never.
  static bool IsEditorInputPrefixPressed() { return false; }
};

}  // namespace framework
