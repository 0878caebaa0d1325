/*
 * Carries store data in a form the purchase code can read without asking the store again.
 * NativeInApp copies a product's texts and price, NativeSubscriptionStore wraps an optional
 * snapshot of subscription info and turns its absence into fixed fallback values, and
 * InAppSettings holds tuning values with defaults that work when no asset is found. None of these
 * types calls the store, so their values are as old as the moment they were filled.
 */
#pragma once
// One product of the device store's table, the subscription state of a product, and the
// store's settings asset.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/store/DeviceStore.h"
#include "platform/serial/Serial.h"

namespace framework {

class NativeInApp {
 public:
  NativeInApp() = default;
  NativeInApp(std::string sku, std::string title, std::string description, std::string price,
              std::string currencySymbol, std::string currencyCode, float priceValue) {
    SetData(std::move(sku), std::move(title), std::move(description), std::move(price), std::move(currencySymbol),
            std::move(currencyCode), priceValue);
  }
  // Replaces all seven fields together, so no text of an earlier product is left behind. The
  // strings are taken by value and moved in, which saves a copy when the caller passes
  // temporaries.
  void SetData(std::string sku_, std::string title_, std::string description_, std::string price_,
               std::string currencySymbol_, std::string currencyCode_, float priceValue_) {
    sku = std::move(sku_);
    title = std::move(title_);
    description = std::move(description_);
    _price = std::move(price_);
    currencySymbol = std::move(currencySymbol_);
    currencyCode = std::move(currencyCode_);
    priceValue = priceValue_;
  }

  std::string sku;
  std::string title;
  std::string description;
  std::string _price;
  std::string currencySymbol;
  std::string currencyCode;
  // Use this for calculation, not display: a float keeps about seven significant digits, so
  // 1234567.89 is held as 1234567.875.
  float priceValue = 0;

  // The display price, also sent in purchase reports: the store's own text.
  const std::string& price() const { return _price; }
};

// Durations and dates in seconds (dates as Unix seconds); "minimum" is INT64_MIN.
class INativeSubscription {
 public:
  // Marks a time that is not known. Check for it before doing arithmetic, because subtracting it
  // from a current time overflows int64_t.
  static constexpr int64_t MIN_VALUE = INT64_MIN;
  virtual ~INativeSubscription() = default;
  virtual int64_t GetPurchaseDate() const = 0;
  virtual bool IsSubscribed() const = 0;
  virtual bool IsExpired() const = 0;
  virtual bool IsCancelled() const = 0;
  virtual bool IsFreeTrial() const = 0;
  virtual bool IsAutoRenewing() const = 0;
  virtual int64_t GetRemainingTime() const = 0;
  virtual bool IsIntroductoryPricePeriod() const = 0;
  virtual int64_t GetIntroductoryPricePeriod() const = 0;
  virtual int64_t GetIntroductoryPricePeriodCycles() const = 0;
  virtual std::string GetIntroductoryPrice() const = 0;
  virtual int64_t GetExpireDate() const = 0;
};

// Over the store's subscription info, which may be absent: a boolean is true only where
// the info is present and the store answers yes.
class NativeSubscriptionStore : public INativeSubscription {
 public:
  // The info is a snapshot: the remaining time does not count down here, and fresh values need a
  // new object.
  explicit NativeSubscriptionStore(std::optional<platform::sdk::SubscriptionInfo> info) : _info(std::move(info)) {}
  int64_t GetPurchaseDate() const override { return _info ? _info->purchaseDate : MIN_VALUE; }
  bool IsSubscribed() const override { return Yes(&platform::sdk::SubscriptionInfo::subscribed); }
  bool IsExpired() const override { return Yes(&platform::sdk::SubscriptionInfo::expired); }
  bool IsCancelled() const override { return Yes(&platform::sdk::SubscriptionInfo::cancelled); }
  bool IsFreeTrial() const override { return Yes(&platform::sdk::SubscriptionInfo::freeTrial); }
  bool IsAutoRenewing() const override { return Yes(&platform::sdk::SubscriptionInfo::autoRenewing); }
  int64_t GetRemainingTime() const override { return _info ? _info->remainingSeconds : MIN_VALUE; }
  bool IsIntroductoryPricePeriod() const override {
    return Yes(&platform::sdk::SubscriptionInfo::introductoryPricePeriod);
  }
  int64_t GetIntroductoryPricePeriod() const override {
    return _info ? _info->introductoryPeriodSeconds : MIN_VALUE;
  }
  // A count, not a time, so absent info gives 0 instead of MIN_VALUE, and 0 alone cannot tell the
  // two cases apart.
  int64_t GetIntroductoryPricePeriodCycles() const override { return _info ? _info->introductoryPeriodCycles : 0; }
  std::string GetIntroductoryPrice() const override { return _info ? _info->introductoryPrice : std::string(); }
  int64_t GetExpireDate() const override { return _info ? _info->expireDate : MIN_VALUE; }

 private:
  // The member pointer lets the boolean queries share one rule: any answer other than True reads
  // as false. With no info, IsSubscribed and IsExpired are both false, so do not take "not
  // expired" as "active".
  bool Yes(platform::sdk::StoreAnswer platform::sdk::SubscriptionInfo::*field) const {
    return _info && (*_info).*field == platform::sdk::StoreAnswer::True;
  }
  std::optional<platform::sdk::SubscriptionInfo> _info;
};

struct InAppSettings {
  float _initialRetryDelay = 1;
  float _delayPerAditionalRetry = 0.5f;
  // Includes the first try: with 1 an error ends the purchase, with 3 up to two more tries follow.
  int32_t _maxPurchaseTries = 1;
  bool _enableLibraryLogs = false;

  // True only in a debug build.
  bool enableLibraryLogs() const {
#ifdef NDEBUG
    return false;
#else
    return _enableLibraryLogs;
#endif
  }

  // The quoted names are the keys of the serialized data and do not follow the C++ members by
  // themselves; changing one breaks the match with settings already stored.
  static void Describe(platform::serial::Fields<InAppSettings>& f) {
    f("_initialRetryDelay", &InAppSettings::_initialRetryDelay);
    f("_delayPerAditionalRetry", &InAppSettings::_delayPerAditionalRetry);
    f("_maxPurchaseTries", &InAppSettings::_maxPurchaseTries);
    f("_enableLibraryLogs", &InAppSettings::_enableLibraryLogs);
  }
};

}  // namespace framework
