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
};

}  // namespace framework
