#pragma once
// What a buy button shows: a price of resource costs, each with an icon, an amount and
// whether the player can pay it; and the host's number formatting. The host implements
// these (the Test… models are sample data to try the widgets with).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/Fwd.h"

namespace modules::ui {

class IResourceModel {
 public:
  virtual ~IResourceModel() = default;
  virtual const std::string& Id() const = 0;
  virtual const std::string& Icon() const = 0;  // a sprite name
  virtual double Amount() const = 0;
  virtual bool HasEnough() const = 0;
};

class IBuyButtonModel {
 public:
  virtual ~IBuyButtonModel() = default;
  // In display order.
  virtual std::span<const std::shared_ptr<IResourceModel>> ResourcesCost() const = 0;
};

// The host's formatting of amounts, injected.
class INumberFormatService {
 public:
  virtual ~INumberFormatService() = default;
  virtual std::string ToResourceValue(double amount, std::string_view resourceId) = 0;
};

struct TestResourceModel : IResourceModel {
  std::string id;
  std::string icon;
  double amount = 0;
  bool hasEnough = true;

  static void Describe(platform::serial::Fields<TestResourceModel>& f);
  const std::string& Id() const override { return id; }
  const std::string& Icon() const override { return icon; }
  double Amount() const override { return amount; }
  bool HasEnough() const override { return hasEnough; }
};

struct TestBuyButtonModel : IBuyButtonModel {
  std::vector<std::shared_ptr<IResourceModel>> resourcesCost;
  std::span<const std::shared_ptr<IResourceModel>> ResourcesCost() const override { return resourcesCost; }
};

}  // namespace modules::ui
