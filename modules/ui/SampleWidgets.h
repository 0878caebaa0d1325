#pragma once
// The sample scene's own widgets over the module's bases: a tab that tints its
// background, an info popup with a label, the coins it spends and a badge lit while
// they run low.
#include <memory>
#include <string>

#include "modules/ui/AlertIndicatorWidget.h"
#include "modules/ui/InfoPopupWidget.h"
#include "modules/ui/TabButton.h"
#include "platform/di/Injectable.h"

namespace platform::ui {
class Text;
}

namespace modules::ui {

class SampleTabButton : public TabButton {
 public:
  platform::Color _selectedColor{0.95f, 0.75f, 0.2f, 1};
  platform::Color _unselectedColor{0.3f, 0.35f, 0.45f, 1};
  float _switchDuration = 0.2f;

  static void Describe(platform::serial::Fields<SampleTabButton>& f);
  platform::tween::Sequence SelectInternal() override { return Tint(_selectedColor); }
  platform::tween::Sequence UnselectInternal() override { return Tint(_unselectedColor); }

 private:
  platform::tween::Sequence Tint(const platform::Color& color);
};

class SampleInfoPopup : public InfoPopupWidget<int> {
 public:
  platform::Ref<platform::ui::Text> _label;
  static void Describe(platform::serial::Fields<SampleInfoPopup>& f);

 protected:
  void SetDataInternal(const int& model) override;
};

// The coins of the sample: what the buy buttons spend.
struct SampleWallet {
  int coins = 0;
  int spent = 0;
};

class SampleLowCoinsCondition : public IAlertIndicatorCondition, public platform::di::IInjectable {
 public:
  static constexpr int LOW = 100;
  void Inject(platform::di::Container& container) override;
  bool ShouldIndicatorBeVisible() override { return _wallet && _wallet->coins < LOW; }
  int GetAlertAmount() override { return ShouldIndicatorBeVisible() ? 1 : 0; }

 private:
  std::shared_ptr<SampleWallet> _wallet;
};

class SampleAlertIndicator : public AlertIndicatorWidget<SampleLowCoinsCondition> {
 public:
  static void Describe(platform::serial::Fields<SampleAlertIndicator>&) {}
};

}  // namespace modules::ui
