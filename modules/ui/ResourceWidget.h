#pragma once
// One cost of a price: the resource's icon and its amount as the host formats it, both
// recoloured (or re-materialled) by whether the player has enough.
#include <memory>
#include <string>

#include "modules/ui/BaseWidget.h"
#include "modules/ui/BuyButtonModels.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace modules::ui {

class ResourceWidget : public BaseWidget<std::shared_ptr<IResourceModel>>, public platform::di::IInjectable {
 public:
  std::shared_ptr<INumberFormatService> _numberFormatService;
  platform::Ref<platform::ui::Image> _resourceImage;
  platform::Ref<platform::ui::Text> _resourceAmountLabel;
  bool _changeColor = false;
  platform::Color _enoughLabelColor = platform::Color::Clear();
  platform::Color _notEnoughLabelColor = platform::Color::Clear();
  bool _changeMaterial = false;
  std::string _enoughIconMaterial, _notEnoughIconMaterial;

  static void Describe(platform::serial::Fields<ResourceWidget>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void RefreshInternal() override;
  virtual void RefreshResourceIcon();
  virtual void RefreshCostLabel();

 private:
  bool _warnedNoFormat = false;
};

}  // namespace modules::ui
