#pragma once
// The telemetry queue. Records wait in memory and in a file of the persistent data folder
// until a successful server call has carried them; the call handshake (CallBase) takes
// SerializedEvents, marks what it took and cleans exactly that on success. A record gets
// a client id when queued ("event_id"), so a record sent twice (a reply lost, the game
// killed mid-send) is counted once by the server; a record that went out never absorbs
// another, so what the server counted under an id never grows.
//
// Switched on and tuned by the server variables "BI_GAME_EVENT_SYSTEM_ACTIVE" and
// "BI_GAME_EVENT_SEND_TIME_RATE"; without a dynamic game model bound, the settings'
// `active` decides and the rate is the default.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventMergeIndex.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/core/ListenerList.h"
#include "platform/di/Lifecycle.h"
#include "platform/serial/Serial.h"
#include "platform/system/PersistentFiles.h"

namespace platform::di {
class Container;
}

namespace framework {

class IGameDynamicModel;
class ServerTimeController;
class CoreServerSettings;

// The settings asset ("Settings/BiGameEventSettings").
struct BiGameEventSettings {
  bool active = true;  // only where no dynamic game model is bound
  std::string persistenceFile = "BiGameEvents.json";

  static void Describe(platform::serial::Fields<BiGameEventSettings>& f) {
    f("active", &BiGameEventSettings::active);
    f("persistenceFile", &BiGameEventSettings::persistenceFile);
  }
};

class BiGameEventSystem : public IBiGameEventSystem, public platform::di::ILateTickable {
 public:
  using Interfaces = std::tuple<IBiGameEventSystem, platform::di::ILateTickable>;
  using Clock = std::function<int64_t()>;

  static constexpr const char* SEND_TIME_RATE_KEY = "BI_GAME_EVENT_SEND_TIME_RATE";
  static constexpr const char* SYSTEM_ACTIVE_KEY = "BI_GAME_EVENT_SYSTEM_ACTIVE";
  static constexpr double DEFAULT_SEND_TIME = 60.0;
  static constexpr bool DEFAULT_SYSTEM_ACTIVE = false;

  BiGameEventSystem(std::shared_ptr<const BiGameEventSettings> settings, std::shared_ptr<IBiGameEventSender> sender);
  // The settings, sender, dynamic game model, server clock and server settings of the
  // container, each when bound.
  static std::shared_ptr<BiGameEventSystem> Create(platform::di::Container& container);

  void SetServices(std::shared_ptr<IGameDynamicModel> dynamicModel, std::shared_ptr<ServerTimeController> serverTime,
                   std::shared_ptr<const CoreServerSettings> serverSettings);

  bool SystemActive() const override { return _active; }
  std::optional<std::string> SerializedEvents() const override;
  std::shared_ptr<IBiGameEventModelProvider> DataProvider() const override { return _provider; }
  bool SendingEvents() const override { return _sending; }
  void EnableAutoSend() override { _autoSend = true; }
  void DisableAutoSend() override { _autoSend = false; }
  void Initialize() override;
  void Dispose() override;
  void SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) override;
  void PrintAllData() override;
  void EnqueueEvent(BiGameEventModel eventModel) override;
  void EnqueueSessionEvent(BiGameEventModel sessionEventModel) override;
  void CleanEvents() override;
  void SetSendingFlag(bool sending) override { _sending = sending; }
  void MarkEventsAsSending() override;
  void Tick(float deltaTime) override;
  void SaveData() override;
  void ForceSendEvents() override { SendEvents(); }
  // At most one write a frame, when the unsent content changed.
  void LateTick() override;

  bool Active() const { return _active; }
  void SetActive(bool active) { _active = active; }
  // Replaces the server clock (tests).
  void SetClock(Clock clock) { _clock = std::move(clock); }
  // Room for this many records without allocating (benchmarks, tests).
  void Reserve(size_t records);
  const std::vector<BiGameEventModel>& Queued() const { return _queue; }
  const std::vector<BiGameEventModel>& SessionQueued() const { return _sessions; }
  double SendRate() const { return _sendRate; }
  double Elapsed() const { return _elapsed; }
  bool AutoSend() const { return _autoSend; }
  // The provider's variant, read when the provider was set; 0 without one.
  int32_t Variant() const { return _variant; }
  // The lines PrintAllData hands the debug facade, the session id blanked.
  std::vector<std::string> DumpLines() const;
  const platform::PersistentFiles& Files() const { return _files; }
  // Told every record the queue takes, stamped, as it came (before a merge folds it in);
  // a switched-off queue takes nothing.
  platform::Connection OnTaken(std::function<void(const BiGameEventModel&)> listener) {
    return _taken.Add(std::move(listener));
  }
  const std::string& PersistenceFile() const { return _settings.persistenceFile; }

 private:
  void RefreshDynamicVariables();
  void SendEvents();
  void LoadData();
  bool WriteFile();
  void EnsureInstallId();
  int64_t Now() const;
  const std::string& CurrentSession() const;
  bool OfCurrentSession(const BiGameEventModel& record) const;

  BiGameEventSettings _settings;
  std::shared_ptr<IBiGameEventSender> _sender;
  std::shared_ptr<IBiGameEventModelProvider> _provider;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<const CoreServerSettings> _serverSettings;
  platform::PersistentFiles _files;
  Clock _clock;
  platform::ListenerList<const BiGameEventModel&> _taken;

  std::vector<BiGameEventModel> _queue;
  std::vector<BiGameEventModel> _sessions;
  BiGameEventMergeIndex _index;
  std::shared_ptr<const std::string> _install;
  uint64_t _nextSequence = 0;

  double _sendRate = DEFAULT_SEND_TIME;
  double _elapsed = 0;
  int32_t _variant = 0;
  bool _active = true;
  bool _autoSend = false;
  bool _sending = false;
  bool _dirty = false;
  bool _initialized = false;
};

// The local sender: keeps every record it is sent, in order, so tools can print them and
// tests can read them.
class RecordingBiGameEventSender : public IBiGameEventSender {
 public:
  void Send(const std::vector<BiGameEventModel>& events) override;

  const std::vector<BiGameEventModel>& Sent() const { return _sent; }
  int Batches() const { return _batches; }
  // One JSON line per sent record.
  std::vector<std::string> Lines() const;
  void Clear() { _sent.clear(); }

 private:
  std::vector<BiGameEventModel> _sent;
  int _batches = 0;
};

}  // namespace framework
