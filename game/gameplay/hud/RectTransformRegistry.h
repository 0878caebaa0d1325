#pragma once
// The scene's on-screen flight targets by id: "coins", "lives", a purchase reward's id,
// "default_shop". Authored on the object as an ordered list; the first entry of an id wins.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class RectTransform;
}

namespace game {

struct RectTransformEntry {
  std::string Id;
  platform::Ref<platform::ui::RectTransform> Rect;
  static void Describe(platform::serial::Fields<RectTransformEntry>& f);
};

class RectTransformRegistry : public platform::Component {
 public:
  std::vector<RectTransformEntry> _rects;

  static RectTransformRegistry* Instance();

  // The first entry whose id equals this one exactly; none when no entry matches.
  platform::ui::RectTransform* GetRectTransform(std::string_view id) const;

  static void Describe(platform::serial::Fields<RectTransformRegistry>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
