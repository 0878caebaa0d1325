#pragma once
// Buttons bound to a price. A click on an affordable price raises onClick with the
// button's feedback; on an unaffordable one it runs the not-enough action instead, with
// the default click and no effect. Affordability is read again at each step.
//   BuyButton            shows the costs through its resource widgets (the rest hidden)
//                        and recolours its background and info label by affordability
//   BuyButtonRepeatable  keeps buying while held, on game time: a click at the first
//                        frame of the hold, the next after _secondClickDelay, then at
//                        intervals shrinking from _startClicksDelay to _finalClicksDelay
//                        over _clicksForFinalDelay clicks, each measured from the frame of
//                        the click before (no catch-up); one flash pulse per interval
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/ui/BaseButton.h"
#include "modules/ui/BuyButtonModels.h"

namespace platform::ui {
class Text;
}

namespace modules::ui {

class ResourceWidget;

class BaseBuyButton : public BaseButton {
 public:
  static void Describe(platform::serial::Fields<BaseBuyButton>& f);

  // Stores the price and shows it.
  void SetData(std::shared_ptr<IBuyButtonModel> model);
  const std::shared_ptr<IBuyButtonModel>& Model() const { return _model; }
  // Run by an unaffordable click (none clears it).
  void SetNoResourcesAction(std::function<void()> action) { _notEnoughResourcesAction = std::move(action); }
  bool HasEnoughResources() const { return CheckEnoughResources(); }
  // No costs, or costs that sum to 0 or less.
  bool IsFree() const;

 protected:
  virtual void OnResourcesSet() {}
  // Every cost affordable; an empty price (or none set) is.
  virtual bool CheckEnoughResources() const;
  void ShowClickFxFeedback() override;
  void PlaySound() override;
  void OnClickInvoke() override;

  std::shared_ptr<IBuyButtonModel> _model;
  std::function<void()> _notEnoughResourcesAction;
};

class BuyButton : public BaseBuyButton {
 public:
  std::shared_ptr<INumberFormatService> _numberFormatService;
  std::vector<platform::Ref<ResourceWidget>> _resourceWidgets;
  platform::Ref<platform::ui::Text> _infoLabel;
  bool _changeBackground = false;
  std::string _enoughBackgroundSprite, _notEnoughBackgroundSprite;
  platform::Color _enoughBackgroundColor = platform::Color::Clear();
  platform::Color _notEnoughBackgroundColor = platform::Color::Clear();
  std::string _enoughBackgroundMaterial, _notEnoughBackgroundMaterial;
  bool _changeInfo = false;
  platform::Color _enoughInfoLabelColor = platform::Color::Clear();
  platform::Color _notEnoughInfoLabelColor = platform::Color::Clear();

  static void Describe(platform::serial::Fields<BuyButton>& f);
  void Inject(platform::di::Container& container) override;

  // Background, info label and costs, in that order.
  void Refresh();

 protected:
  void OnResourcesSet() override { Refresh(); }
  virtual void RefreshBackground();
  virtual void RefreshInfoLabel();
  virtual void RefreshResources();
};

class BuyButtonRepeatable : public BuyButton {
 public:
  float _secondClickDelay = 0.5f;
  float _startClicksDelay = 0.2f;
  float _finalClicksDelay = 0.05f;
  int _clicksForFinalDelay = 25;
  float _clickFxMinDelay = 0.07f;
  float _clickSoundMinDelay = 0.07f;

  static void Describe(platform::serial::Fields<BuyButtonRepeatable>& f);

  int ClicksCount() const { return _clicksCount; }
  float ClickDelay() const { return _clickDelay; }

 protected:
  void OnFrame() override;
  void StartClick() override;
  // Never a click: every click of a hold comes from the per-frame step.
  void ReleaseClick(bool isValidClick) override;
  void ShowClickFxFeedback() override;
  void PlaySound() override;
  platform::tween::Sequence ShowClickDownAnimationInternal() override;

 private:
  void RepeatClick();

  int _clicksCount = 0;
  float _clickDelay = 0.2f;
  double _timeLastClickFx = 0;
  double _timeLastClickSound = 0;
};

}  // namespace modules::ui
