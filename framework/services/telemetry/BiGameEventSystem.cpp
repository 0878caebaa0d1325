/*
 * Holds telemetry records in two lists and mirrors them to one JSON file. Ordinary records go to
 * _queue, where a mergeable event can be summed into a waiting one, while session records go to
 * _sessions, where a newer one replaces the older with equal parameters. Changes only set _dirty,
 * and LateTick turns them into a write. Records leave either through the server call, which needs
 * SerializedEvents, MarkEventsAsSending and CleanEvents in that order, or through the sender that
 * Tick and ForceSendEvents use. Nothing reaches the disk before Initialize has run.
 */
#include "framework/services/telemetry/BiGameEventSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/logging/Debug.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/ServerTimeController.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/system/Application.h"

namespace framework {

namespace {

// Trims white space, then compares without regard to case: " True " narrows to four characters and
// passes, while "1" and "yes" fail on length. That length check also keeps the loop inside the
// text.
bool ParseTrue(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  if (last - first != 4) return false;
  static constexpr char TRUE_TEXT[] = "true";
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(text[first + i])) != TRUE_TEXT[i]) return false;
  return true;
}

// A static, because CurrentSession returns a reference that has to outlive the call.
const std::string& NoSession() {
  static const std::string none;
  return none;
}

}  // namespace

BiGameEventSystem::BiGameEventSystem(std::shared_ptr<const BiGameEventSettings> settings,
                                     std::shared_ptr<IBiGameEventSender> sender)
    : _sender(std::move(sender)) {
  // Without settings the struct's own defaults stay: active, and the default file name.
  if (settings) _settings = *settings;
  _active = _settings.active;
}

std::shared_ptr<BiGameEventSystem> BiGameEventSystem::Create(platform::di::Container& container) {
  std::shared_ptr<IBiGameEventSender> sender = container.TryResolve<IBiGameEventSender>();
  // The recording sender is only a fallback. If neither is bound, SendEvents does nothing and the
  // records stay queued.
  if (!sender) sender = container.TryResolve<RecordingBiGameEventSender>();
  auto system = std::make_shared<BiGameEventSystem>(container.TryResolve<BiGameEventSettings>(), std::move(sender));
  system->SetServices(container.TryResolve<IGameDynamicModel>(), container.TryResolve<ServerTimeController>(),
                      container.TryResolve<CoreServerSettings>());
  return system;
}

void BiGameEventSystem::SetServices(std::shared_ptr<IGameDynamicModel> dynamicModel,
                                    std::shared_ptr<ServerTimeController> serverTime,
                                    std::shared_ptr<const CoreServerSettings> serverSettings) {
  _dynamicModel = std::move(dynamicModel);
  _serverTime = std::move(serverTime);
  _serverSettings = std::move(serverSettings);
  RefreshDynamicVariables();
}

// A clock set by hand wins over the server's time, and the device clock is the last resort.
int64_t BiGameEventSystem::Now() const {
  if (_clock) return _clock();
  if (_serverTime) return _serverTime->Time();
  return platform::WallClock::UtcNowUnixSeconds();
}

const std::string& BiGameEventSystem::CurrentSession() const {
  return _serverSettings ? _serverSettings->session() : NoSession();
}

// Looks for the session id at any position of the parameters, so producers are free to place it
// where they like.
bool BiGameEventSystem::OfCurrentSession(const BiGameEventModel& record) const {
  const std::string& session = CurrentSession();
  return std::find(record.event_params.begin(), record.event_params.end(), session) != record.event_params.end();
}

// The variables are read only here, that is on SetServices, Initialize and SetDataProvider, so a
// value changed later takes effect at the next of those calls. The result also replaces whatever
// SetActive had set.
void BiGameEventSystem::RefreshDynamicVariables() {
  if (!_dynamicModel) {
    _sendRate = DEFAULT_SEND_TIME;
    _active = _settings.active;
    return;
  }
  _sendRate = _dynamicModel->GetVariableDouble(SEND_TIME_RATE_KEY, DEFAULT_SEND_TIME);
  // With a model bound the settings' flag is ignored, and the default handed over is "False", so
  // the queue has to be switched on explicitly.
  _active = ParseTrue(_dynamicModel->GetVariableString(SYSTEM_ACTIVE_KEY, DEFAULT_SYSTEM_ACTIVE ? "True" : "False"));
}

// Can be called again: the send state and the variables are reset each time, but the file is
// loaded only once because loading replaces both lists.
void BiGameEventSystem::Initialize() {
  _autoSend = false;
  _elapsed = 0;
  _sending = false;
  RefreshDynamicVariables();
  if (_initialized) return;
  // Set before LoadData, which takes it back when an unreadable file could not be moved away.
  _initialized = true;
  _files = platform::PersistentFiles();
  // LoadData compares stored ids with the install id, so that must exist first.
  EnsureInstallId();
  LoadData();
}

void BiGameEventSystem::Dispose() {
  // Comes before the clears, since WriteFile saves what the lists hold at that moment.
  if (_dirty) WriteFile();
  _queue.clear();
  _sessions.clear();
  _index.Clear();
  _autoSend = false;
}

void BiGameEventSystem::SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) {
  _provider = std::move(provider);
  _variant = _provider ? _provider->GetVariant() : 0;
  RefreshDynamicVariables();
}

// One shared string serves all records stamped in this run. Both enqueue methods call this too, as
// they don't depend on Initialize having run.
void BiGameEventSystem::EnsureInstallId() {
  if (!_install) _install = std::make_shared<const std::string>(platform::Application::DeviceUniqueIdentifier());
}

void BiGameEventSystem::Reserve(size_t records) {
  _queue.reserve(records);
  _index.Reserve(records);
}

// Stamps the event, tells the listeners, then either folds it into a waiting record or appends it.
// For example, if record 5 holds {1} and a matching event arrives as number 6 with {2}, record 5
// ends up with {3} and number 6 is not stored.
void BiGameEventSystem::EnqueueEvent(BiGameEventModel eventModel) {
  if (!_active) return;
  EnsureInstallId();
  const int64_t now = Now();
  eventModel.event_time = now;
  eventModel.SendFlagActive = false;
  eventModel.event_id.install = _install;
  eventModel.event_id.sequence = _nextSequence++;
  _dirty = true;
  _taken.Invoke(eventModel);
  uint64_t hash = 0;
  if (eventModel.IsMergeable()) {
    hash = BiGameEventMergeIndex::KeyHash(eventModel);
    const int64_t at = _index.Find(_queue, eventModel, hash);
    if (at >= 0) {
      BiGameEventModel& into = _queue[static_cast<size_t>(at)];
      // Bounds the sum to positions that both lists have.
      const size_t count = std::min(into.event_values.size(), eventModel.event_values.size());
      for (size_t i = 0; i < count; ++i) into.event_values[i] += eventModel.event_values[i];
      into.event_time = now;
      return;
    }
  }
  _queue.push_back(std::move(eventModel));
  // The event has been moved from by now, so the stored record is asked instead. The index keeps
  // positions in _queue, hence the insert after the push.
  if (_queue.back().IsMergeable()) _index.Insert(hash, static_cast<uint32_t>(_queue.size() - 1));
}

void BiGameEventSystem::EnqueueSessionEvent(BiGameEventModel sessionEventModel) {
  if (!_active) return;
  EnsureInstallId();
  sessionEventModel.event_time = Now();
  sessionEventModel.SendFlagActive = false;
  sessionEventModel.event_id.install = _install;
  sessionEventModel.event_id.sequence = _nextSequence++;
  _dirty = true;
  _taken.Invoke(sessionEventModel);
  // A match is overwritten, not summed, so session values must be running totals. The replacement
  // has a new sequence and no in-flight mark, so CleanEvents leaves it in place.
  for (BiGameEventModel& record : _sessions) {
    if (record.event_params == sessionEventModel.event_params) {
      record = std::move(sessionEventModel);
      return;
    }
  }
  _sessions.push_back(std::move(sessionEventModel));
}

// No value means the queue is off, while an empty queue gives an empty JSON array. The running
// session's record is held back because it can still be replaced.
std::optional<std::string> BiGameEventSystem::SerializedEvents() const {
  if (!_active) return std::nullopt;
  platform::serial::Json list = platform::serial::Json::array();
  for (const BiGameEventModel& record : _queue) list.push_back(platform::serial::Write(record));
  for (const BiGameEventModel& record : _sessions)
    if (!OfCurrentSession(record)) list.push_back(platform::serial::Write(record));
  return platform::serial::ToText(list);
}

// Marks the whole queue, so nothing may be enqueued between SerializedEvents and this call: such a
// record would be cleaned without having been sent.
void BiGameEventSystem::MarkEventsAsSending() {
  for (BiGameEventModel& record : _queue) record.SendFlagActive = true;
  // Only what SerializedEvents offered: the running session's record stays behind.
  for (BiGameEventModel& record : _sessions) record.SendFlagActive = record.SendFlagActive || !OfCurrentSession(record);
  // With the index empty, a later event of the same key finds no match and starts a record of its
  // own.
  _index.Clear();
  // The in-flight marks and the sequence are on disk before the call leaves.
  _dirty = true;
  WriteFile();
}

// Removes what was marked, so records queued while the call was under way survive. If the call
// fails and this is not run, the marked records stay and are offered again.
void BiGameEventSystem::CleanEvents() {
  const size_t before = _queue.size() + _sessions.size();
  std::erase_if(_queue, [](const BiGameEventModel& record) { return record.SendFlagActive; });
  std::erase_if(_sessions, [](const BiGameEventModel& record) { return record.SendFlagActive; });
  // Erasing shifts the positions that the index stores.
  _index.Rebuild(_queue);
  _elapsed = 0;
  if (_queue.size() + _sessions.size() != before) _dirty = true;
}

void BiGameEventSystem::Tick(float deltaTime) {
  if (!_autoSend || !_active) return;
  _elapsed += deltaTime;
  // At the default rate of 60 and steps of 0.5, the 120th tick sends. The timer then restarts from
  // zero even if there was nothing to send, and any overshoot is dropped.
  if (_sendRate <= _elapsed) {
    SendEvents();
    _elapsed = 0;
  }
}

void BiGameEventSystem::LateTick() {
  // A failed write leaves _dirty set, so the next frame tries again.
  if (_dirty) WriteFile();
}

void BiGameEventSystem::SendEvents() {
  if (_queue.empty() || !_active || !_sender) return;
  // Such a sender leaves the records in place, and CleanEvents removes them once they are
  // delivered.
  if (_sender->CarriesQueue()) {
    _sender->Send(_queue);
    return;
  }
  // A local sender takes the records as delivered.
  std::vector<BiGameEventModel> batch;
  // Swapped out before the call, so events queued during Send land in the live queue and not in
  // the batch being read.
  batch.swap(_queue);
  _index.Clear();
  _dirty = true;
  _sender->Send(batch);
}

void BiGameEventSystem::SaveData() {
  if (_dirty) WriteFile();
}

bool BiGameEventSystem::WriteFile() {
  // Before Initialize the old file has not been read yet, and a write would replace its records.
  if (!_active || !_initialized) return false;
  BiGameEventPersistentData data;
  data.eventModels = _queue;
  data.sessionEventModels = _sessions;
  // In-flight marks are stored as positions in _queue, so they are valid only together with the
  // eventModels list saved beside them.
  for (size_t i = 0; i < _queue.size(); ++i)
    if (_queue[i].SendFlagActive) data.inFlight.push_back(static_cast<uint32_t>(i));
  data.nextSequence = _nextSequence;
  if (!_files.WriteAllText(_settings.persistenceFile, platform::serial::WriteText(data))) {
    platform::Log::Error("#Telemetry# Exception catched on save data: " + _settings.persistenceFile +
                         " could not be written");
    return false;
  }
  _dirty = false;
  return true;
}

void BiGameEventSystem::LoadData() {
  if (!_files.Exists(_settings.persistenceFile)) return;
  const std::optional<std::string> text = _files.ReadAllText(_settings.persistenceFile);
  BiGameEventPersistentData data;
  const bool read = text && platform::serial::PopulateText(data, *text).ok();
  if (!read) {
    // Kept aside for a person to look at; the next save starts a fresh file.
    const auto path = _files.FullPath(_settings.persistenceFile);
    std::error_code error;
    std::filesystem::path aside;
    if (path) {
      aside = *path;
      aside += ".corrupt-" + std::to_string(platform::WallClock::UtcNowUnixSeconds());
      // The error_code overload reports a failed rename without throwing.
      std::filesystem::rename(*path, aside, error);
    }
    if (!path || error) {
      // Never overwritten: saves stay off for this run.
      _initialized = false;
      platform::Log::Error("#Telemetry# Exception catched on load data: " + _settings.persistenceFile +
                           " does not read and could not be kept aside; nothing will be saved in this run");
    } else {
      platform::Log::Error("#Telemetry# Exception catched on load data: " + _settings.persistenceFile +
                           " does not read; kept aside as " + aside.filename().string());
    }
    return;
  }
  _queue = std::move(data.eventModels);
  _sessions = std::move(data.sessionEventModels);
  // Positions beyond the loaded list are skipped.
  for (const uint32_t at : data.inFlight)
    if (at < _queue.size()) _queue[at].SendFlagActive = true;
  // The counter only moves up. If the file says 7 but a record of this install carries 9,
  // numbering continues at 10. Install ids are compared by text, and records of another install
  // don't count.
  _nextSequence = std::max(_nextSequence, data.nextSequence);
  // Records written by this install never share a sequence with a new one.
  for (const auto* list : {&_queue, &_sessions})
    for (const BiGameEventModel& record : *list)
      if (record.event_id.install && *record.event_id.install == *_install)
        _nextSequence = std::max(_nextSequence, record.event_id.sequence + 1);
  _index.Rebuild(_queue);
}

std::vector<std::string> BiGameEventSystem::DumpLines() const {
  const std::string& session = CurrentSession();
  auto line = [&](const BiGameEventModel& record) {
    // Works on a copy, so blanking the session id does not alter the stored record.
    BiGameEventModel shown = record;
    for (std::string& param : shown.event_params)
      if (!session.empty() && param == session) param = "***";
    return "#BI GAME EVENT#     - " + platform::serial::WriteText(shown);
  };
  std::vector<std::string> lines{"#BI GAME EVENT# Printing all data stored"};
  for (const BiGameEventModel& record : _queue) lines.push_back(line(record));
  lines.emplace_back("#BI GAME EVENT# Printing all session data");
  for (const BiGameEventModel& record : _sessions) lines.push_back(line(record));
  return lines;
}

void BiGameEventSystem::PrintAllData() {
  for (const std::string& line : DumpLines()) Debug::Log(line);
}

// Flattens the batches: sends of 3 and 2 records leave five records and a batch count of 2.
void RecordingBiGameEventSender::Send(const std::vector<BiGameEventModel>& events) {
  ++_batches;
  _sent.insert(_sent.end(), events.begin(), events.end());
}

std::vector<std::string> RecordingBiGameEventSender::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(_sent.size());
  for (const BiGameEventModel& event : _sent) lines.push_back(platform::serial::Write(event).dump());
  return lines;
}

}  // namespace framework
