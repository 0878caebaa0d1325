#pragma once
// The analytics facade and the services behind it. Senders build a new record for each
// send and hand it to IAnalyticsProvider::SendEvent; the facade forwards it to every
// analytics service, each of which picks the record types it understands.
#include <memory>
#include <string>

#include "framework/kernel/data/AnalyticsEvents.h"

namespace framework {

// One analytics backend.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void Initialize(const std::string& country, const std::string& continent) = 0;
  virtual void Resume() = 0;
  virtual void SendEvent(const std::shared_ptr<const IEvent>& event) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // An event for the attribution service alone.
  virtual void SendAttributionEvent(const std::shared_ptr<const IEvent>& event) = 0;
};

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  // Whether the event went to the services: false while analytics are switched off, and
  // for no event.
  virtual bool SendEvent(std::shared_ptr<const IEvent> event) = 0;
  // Starts the services with the player's country and continent.
  virtual void Initialize(const std::string& country, const std::string& continent) = 0;
  // The application came back from pause.
  virtual void Resume() = 0;
  // The player's user id on the game server, for the services that tie events to users.
  virtual void SetUserId(const std::string& userId) = 0;
  // Hands the event to the attribution service only; true whatever it did with it.
  virtual bool SendEventToAppsflyer(std::shared_ptr<const IEvent> event) = 0;
};

// The attribution service's device id, which the game server matches installs by.
class IAnalyticsAppsFlyerInfo {
 public:
  virtual ~IAnalyticsAppsFlyerInfo() = default;
  virtual std::string GetAppsFlyerId() = 0;
};

}  // namespace framework
