#pragma once
// One thing a loss would take away, on the lose panel: its icon and how many.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace game {

class LosableItemWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> _image;
  platform::Ref<platform::ui::Text> _amountLabel;

  // The amount is written as a plain integer.
  void SetData(const std::string& sprite, int amount);

  static void Describe(platform::serial::Fields<LosableItemWidget>& f);
};

}  // namespace game
