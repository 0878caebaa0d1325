/*
 * Copies what an IBiomaWidgetModel reports into the labels, image and slider of one list entry.
 * SetData only stores the model, so Refresh must follow it before anything changes on screen.
 * Parts that are not assigned are skipped.
 */
#include "game/meta/menus/BiomaWidget.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void BiomaWidget::Describe(platform::serial::Fields<BiomaWidget>& f) {
  f("_biomaIllustration", &BiomaWidget::_biomaIllustration);
  f("_lockedContent", &BiomaWidget::_lockedContent);
  f("_biomaProgressSlider", &BiomaWidget::_biomaProgressSlider);
  f("_bionaNameLabel", &BiomaWidget::_bionaNameLabel);
  f("_biomaProgressLabel", &BiomaWidget::_biomaProgressLabel);
  f("_biomaLevelUnlockedLabel", &BiomaWidget::_biomaLevelUnlockedLabel);
}

// Does nothing without a model. An unlocked entry stops after hiding the locked content, so its
// slider and progress labels keep their last values. The slider is set without notifying its
// listeners.
void BiomaWidget::Refresh() {
  if (!_model) return;
  if (platform::ui::Text* name = _bionaNameLabel.Get()) name->SetText(_model->BiomaName());
  if (platform::ui::Image* image = _biomaIllustration.Get()) image->sprite = _model->Illustration();
  const bool locked = _model->IsLocked();
  if (platform::SceneObject* content = _lockedContent.Get()) content->SetActive(locked);
  if (!locked) return;
  if (platform::ui::Slider* slider = _biomaProgressSlider.Get()) slider->SetValueWithoutNotify(_model->BiomaProgress());
  if (platform::ui::Text* label = _biomaProgressLabel.Get()) label->SetText(_model->BiomaProgressLabel());
  if (platform::ui::Text* label = _biomaLevelUnlockedLabel.Get()) label->SetText(_model->LevelUnlockLabel());
}

}  // namespace game
