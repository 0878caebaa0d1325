#pragma once
// The queue's sender over the game server: starts a CallGameDataEventsSend without
// callbacks; the call's handshake carries the queue.
#include <memory>
#include <vector>

#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/di/Installer.h"

namespace platform::di {
class Container;
}

namespace framework {

class CallFactory;

class CallBiGameEventSender : public IBiGameEventSender {
 public:
  explicit CallBiGameEventSender(std::shared_ptr<CallFactory> calls) : _calls(std::move(calls)) {}
  static std::shared_ptr<CallBiGameEventSender> Create(platform::di::Container& container);

  bool CarriesQueue() const override { return true; }
  void Send(const std::vector<BiGameEventModel>& events) override;

 private:
  std::shared_ptr<CallFactory> _calls;
};

// Registers the send call with the call factory and binds the sender the queue uses.
class BiGameEventDomainInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
