/*
 * Registers the widget's two view references for serialization and fills them with one item's icon
 * and count; SetData tolerates an empty reference and then updates just the other one.
 */
#include "game/gameplay/hud/LosableItemWidget.h"

#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void LosableItemWidget::Describe(platform::serial::Fields<LosableItemWidget>& f) {
  f("_image", &LosableItemWidget::_image);
  f("_amountLabel", &LosableItemWidget::_amountLabel);
}

void LosableItemWidget::SetData(const std::string& sprite, int amount) {
  if (platform::ui::Image* image = _image.Get()) image->sprite = sprite;
  if (platform::ui::Text* label = _amountLabel.Get()) label->SetText(std::to_string(amount));
}

}  // namespace game
