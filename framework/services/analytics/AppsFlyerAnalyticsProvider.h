#pragma once
// The attribution service's adapter: its own two start-up steps (Initialize, then
// StartAnalytics), the custom data of its three collectors refreshed before every event,
// a fixed set of event kinds mapped onto the service's "af_" events, and the service's
// device id. Always answers true.
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/services/analytics/AppsFlyerCollectors.h"
#include "framework/services/analytics/AppsFlyerSettings.h"
#include "platform/engine/Ref.h"

namespace platform::di {
class Container;
}

namespace framework {

class AppsFlyerCallbackReceiver;
class IGameStaticModel;

class AppsFlyerAnalyticsProvider : public IAnalyticsProvider, public IAnalyticsAppsFlyerInfo {
 public:
  AppsFlyerAnalyticsProvider(std::shared_ptr<const AppsFlyerSettings> settings,
                             platform::Ref<AppsFlyerCallbackReceiver> callbackReceiver,
                             std::shared_ptr<const AnalyticsSettings> analyticsSettings,
                             std::shared_ptr<IGameStaticModel> staticModel);
  // The settings, receiver and models bound, and the tag and statistics collectors.
  static std::shared_ptr<AppsFlyerAnalyticsProvider> Create(platform::di::Container& container);

  // Once; the arguments play no part.
  void Initialize(const std::string& country, const std::string& continent) override;
  // Once: starts the SDK.
  void StartAnalytics();
  void SetUserId(const std::string& userId) override;
  void SetCurrencyCode(const std::string& currencyCode) override;
  void Resume() override {}
  void Pause() {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return false; }
  std::string GetAppsFlyerId() override;
  void SetupDebug();

  void SetPlayerTagCollector(std::shared_ptr<IAppsFlyerPlayerTagCollector> collector);
  void SetProgressCollector(std::shared_ptr<IAppsFlyerProgressCollector> collector);
  void SetStatisticsCollector(std::shared_ptr<IAppsFlyerStatisticsCollector> collector);

  // Sends the collectors' custom data to the SDK; a missing collector logs its error line
  // once and sends nothing.
  void SetAdditionalData();

  bool Initialized() const { return _initialized; }
  bool Started() const { return _started; }

 private:
  bool Enabled() const { return _analyticsSettings && _analyticsSettings->areAnalyticsEnabled(); }
  void MapEvent(const IEvent& event);
  // Looked up on first use: the static model reports through the controller, which holds
  // this adapter.
  std::shared_ptr<IGameStaticModel> Model();

  std::shared_ptr<const AppsFlyerSettings> _settings;
  platform::Ref<AppsFlyerCallbackReceiver> _callbackReceiver;
  std::shared_ptr<const AnalyticsSettings> _analyticsSettings;
  std::shared_ptr<IGameStaticModel> _staticModel;
  platform::di::Container* _container = nullptr;  // the container that owns this adapter
  std::shared_ptr<IAppsFlyerPlayerTagCollector> _playerTagCollector;
  std::shared_ptr<IAppsFlyerProgressCollector> _progressCollector;
  std::shared_ptr<IAppsFlyerStatisticsCollector> _statisticsCollector;
  bool _initialized = false;
  bool _started = false;
  // Each collector's missing line is written once per adapter: every error line is
  // reported to the game server.
  bool _toldMissing[3] = {false, false, false};
};

}  // namespace framework
