#pragma once
// What a progress bar shows: an amount against a maximum, and for the labelled bar how a
// number reads. The host implements these (the Test… models are sample data).
#include <functional>
#include <string>

#include "platform/serial/Fwd.h"

namespace modules::ui {

class IProgressBarModel {
 public:
  virtual ~IProgressBarModel() = default;
  virtual double CurrentAmount() const = 0;
  virtual double MaxAmount() const = 0;
};

class IProgressBarLabelModel : public IProgressBarModel {
 public:
  using NumberToText = std::function<std::string(double)>;
  // The text shown for a number; an empty function shows nothing.
  virtual const NumberToText& NumberToTextMethod() const = 0;
};

struct TestProgressBarWidgetModel : IProgressBarModel {
  double currentAmount = 0;
  double maxAmount = 1;
  static void Describe(platform::serial::Fields<TestProgressBarWidgetModel>& f);
  double CurrentAmount() const override { return currentAmount; }
  double MaxAmount() const override { return maxAmount; }
};

// Numbers with group separators and no decimals in the current culture ("1,234,567").
struct TestProgressBarLabelWidgetModel : IProgressBarLabelModel {
  double currentAmount = 0;
  double maxAmount = 1;
  static void Describe(platform::serial::Fields<TestProgressBarLabelWidgetModel>& f);
  double CurrentAmount() const override { return currentAmount; }
  double MaxAmount() const override { return maxAmount; }
  const NumberToText& NumberToTextMethod() const override;
};

}  // namespace modules::ui
