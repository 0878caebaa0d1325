/*
 * Fills one cost entry from its model: the icon first, then the amount label, each skipped on its
 * own when its reference is empty. Both steps read _model directly, so a model has to be set
 * before a refresh.
 */
#include "modules/ui/ResourceWidget.h"

#include "modules/ui/UILog.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace modules::ui {

void TestResourceModel::Describe(platform::serial::Fields<TestResourceModel>& f) {
  f("id", &TestResourceModel::id)("icon", &TestResourceModel::icon)("amount", &TestResourceModel::amount)(
      "hasEnough", &TestResourceModel::hasEnough);
}

void ResourceWidget::Describe(platform::serial::Fields<ResourceWidget>& f) {
  f("_resourceImage", &ResourceWidget::_resourceImage)("_resourceAmountLabel", &ResourceWidget::_resourceAmountLabel)(
      "_changeColor", &ResourceWidget::_changeColor)("_enoughLabelColor", &ResourceWidget::_enoughLabelColor)(
      "_notEnoughLabelColor", &ResourceWidget::_notEnoughLabelColor)("_changeMaterial", &ResourceWidget::_changeMaterial)(
      "_enoughIconMaterial", &ResourceWidget::_enoughIconMaterial)(
      "_notEnoughIconMaterial", &ResourceWidget::_notEnoughIconMaterial);
}

void ResourceWidget::Inject(platform::di::Container& container) {
  // With no binding this stays empty, and RefreshCostLabel falls back to plain formatting.
  _numberFormatService = container.TryResolve<INumberFormatService>();
}

void ResourceWidget::RefreshInternal() {
  RefreshResourceIcon();
  RefreshCostLabel();
}

void ResourceWidget::RefreshResourceIcon() {
  platform::ui::Image* image = _resourceImage.Get();
  if (!image) return;
  image->sprite = _model->Icon();
  // With the flag off the image keeps the material it was authored with; only the sprite follows
  // the model.
  if (_changeMaterial) image->material = _model->HasEnough() ? _enoughIconMaterial : _notEnoughIconMaterial;
}

void ResourceWidget::RefreshCostLabel() {
  platform::ui::Text* label = _resourceAmountLabel.Get();
  if (!label) return;
  if (_numberFormatService) {
    // The id goes along so that a host can format each resource in its own way.
    label->SetText(_numberFormatService->ToResourceValue(_model->Amount(), _model->Id()));
  } else {
    // A host that bound no formatting still shows the amount, and hears of it once.
    if (!_warnedNoFormat) platform::Log::Error("#UI# " + ComponentText(*this) + ": no INumberFormatService bound.");
    _warnedNoFormat = true;
    // The fallback ignores the current culture, so the text is the same on each machine.
    label->SetText(platform::Invariant::Format(_model->Amount()));
  }
  // Both colours default to clear, so switching _changeColor on without authoring them makes the
  // label transparent.
  if (_changeColor) label->color = _model->HasEnough() ? _enoughLabelColor : _notEnoughLabelColor;
}

}  // namespace modules::ui
