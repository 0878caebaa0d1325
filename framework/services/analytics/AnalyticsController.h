#pragma once
// The one analytics facade: every event goes, at once and on the calling thread, to the
// adapters of the game analytics, app analytics, social app events and attribution
// services, by the routing of SendEvent; the global switch (AnalyticsSettings) stops
// everything while off, answering true. The recording provider is handed every event the
// controller takes, switched on or off. Nothing is queued or stored.
#include <memory>
#include <string>
#include <tuple>

#include "framework/kernel/data/IAnalyticsProvider.h"

namespace platform::di {
class Container;
}

namespace framework {

class GameAnalyticsProvider;
class FacebookAnalyticsProvider;
class AppsFlyerAnalyticsProvider;
class FirebaseAnalyticsProvider;
class EditorAnalyticsProvider;
class RecordingAnalyticsProvider;
class IGameStaticModel;

class AnalyticsController : public IAnalyticsProvider, public IAnalyticsAppsFlyerInfo {
 public:
  using Interfaces = std::tuple<IAnalyticsProvider, IAnalyticsAppsFlyerInfo>;

  static std::shared_ptr<AnalyticsController> Create(platform::di::Container& container);

  // Set once when built; any may be missing (tests build the controller over a few).
  std::shared_ptr<GameAnalyticsProvider> GameAnalytics;
  std::shared_ptr<FacebookAnalyticsProvider> FacebookAnalytics;
  std::shared_ptr<AppsFlyerAnalyticsProvider> AppsFlyerAnalytics;
  std::shared_ptr<FirebaseAnalyticsProvider> FirebaseAnalytics;
  std::shared_ptr<framework::EditorAnalyticsProvider> EditorAnalyticsProvider;
  std::shared_ptr<RecordingAnalyticsProvider> Recording;
  std::shared_ptr<const AnalyticsSettings> Settings;
  std::shared_ptr<IGameStaticModel> StaticModel;

  // The game analytics, social, app analytics and log adapters in that order; then, for a
  // player who never registered, the design event "INIT" to the attribution adapter.
  void Initialize(const std::string& country, const std::string& continent) override;
  // The attribution adapter, then the app analytics adapter.
  void SetUserId(const std::string& userId) override;
  // The attribution adapter only.
  void SetCurrencyCode(const std::string& currencyCode) override;
  // The social adapter only.
  void Resume() override;
  // Game analytics (result unused), app analytics (the result); a design event reaches
  // attribution only when named exactly "AWAKE"; every other kind also goes to the social
  // adapter (its answer ANDed in) and to attribution.
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  // The attribution adapter's SendEvent; true.
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent> event) override;
  std::string GetAppsFlyerId() override;

  bool Enabled() const;

 private:
  // The static model reports missing definitions through this controller, so it is looked
  // up on first use, not when the controller is built.
  std::shared_ptr<IGameStaticModel> Model();

  platform::di::Container* _container = nullptr;  // the container that owns this controller
};

}  // namespace framework
