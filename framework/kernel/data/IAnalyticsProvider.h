#pragma once
// The analytics facade. Senders build a new record for each send and hand it to
// IAnalyticsProvider::SendEvent; the facade hands it to the analytics services, each of
// which picks the record types it understands. Each service's adapter implements the same
// interface. Nothing is queued or stored: an event not taken when sent is gone.
#include <memory>
#include <string>

#include "framework/kernel/data/AnalyticsEvents.h"

namespace framework {

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  // Starts the services with the player's country and continent.
  virtual void Initialize(const std::string& country, const std::string& continent) = 0;
  // The player's user id on the game server, for the services that tie events to users.
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetCurrencyCode(const std::string&) {}
  // The application came back from pause.
  virtual void Resume() = 0;
  // Whether the services took the event; callers may ignore it.
  virtual bool SendEvent(std::shared_ptr<const IEvent> event) = 0;
  // Hands the event to the attribution service only.
  virtual bool SendEventToAppsflyer(std::shared_ptr<const IEvent> event) = 0;
};

// The attribution service's device id, which the game server matches installs by.
class IAnalyticsAppsFlyerInfo {
 public:
  virtual ~IAnalyticsAppsFlyerInfo() = default;
  virtual std::string GetAppsFlyerId() = 0;
};

}  // namespace framework
