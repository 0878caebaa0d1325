#pragma once
// The game analytics service's adapter: design, business, resource, error and video-ad
// events under the service's names; the rest it ignores. Always answers true.
#include <memory>
#include <string>
#include <string_view>

#include "framework/kernel/data/IAnalyticsProvider.h"

namespace platform::di {
class Container;
}

namespace framework {

class GameAnalyticsProvider : public IAnalyticsProvider {
 public:
  // Longer error messages (in code points) are cut to one less.
  static constexpr int32_t MAX_ERROR_MESSAGE_LENGTH = 8192;

  explicit GameAnalyticsProvider(std::shared_ptr<const AnalyticsSettings> settings) : _settings(std::move(settings)) {}
  static std::shared_ptr<GameAnalyticsProvider> Create(platform::di::Container& container);

  // Starts the service and repairs its list of resource currencies in place.
  void Initialize(const std::string& country, const std::string& continent) override;
  void SetUserId(const std::string&) override {}
  void Resume() override {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return false; }

  // Letters a-z and A-Z only, at least one.
  static bool IsValidCurrency(std::string_view id);
  // Every character but a-z and A-Z removed.
  static std::string CleanCurrency(std::string_view id);
  // Spaces removed, every "&" written "And".
  static std::string CleanItemId(std::string_view id);
  // The nearest whole number of cents.
  static int PriceInCents(float price);
  // The message, cut to its first MAX_ERROR_MESSAGE_LENGTH - 1 code points when longer
  // than MAX_ERROR_MESSAGE_LENGTH; never inside a UTF-8 sequence.
  static std::string ShortenErrorMessage(const std::string& message, bool& shortened);

 private:
  bool Enabled() const { return _settings && _settings->areAnalyticsEnabled(); }

  std::shared_ptr<const AnalyticsSettings> _settings;
};

}  // namespace framework
