#include "framework/services/telemetry/BiGameEventSystem.h"

#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

BiGameEventSystem::BiGameEventSystem(std::shared_ptr<const BiGameEventSettings> settings,
                                     std::shared_ptr<IBiGameEventSender> sender)
    : _sender(std::move(sender)), _clock([] { return platform::WallClock::UtcNowUnixSeconds(); }) {
  if (settings) _active = settings->active;
}

std::shared_ptr<BiGameEventSystem> BiGameEventSystem::Create(platform::di::Container& container) {
  return std::make_shared<BiGameEventSystem>(container.TryResolve<BiGameEventSettings>(),
                                             container.TryResolve<IBiGameEventSender>());
}

void BiGameEventSystem::SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) {
  _provider = std::move(provider);
  _variant = _provider ? _provider->GetVariant() : 0;
}

void BiGameEventSystem::EnqueueEvent(BiGameEventModel eventModel) {
  if (!_active) return;
  eventModel.event_time = _clock();
  _queue.push_back(std::move(eventModel));
}

void BiGameEventSystem::ForceSendEvents() {
  if (!_sender || _queue.empty()) return;
  // Taken out first: a sender that enqueues while sending starts the next batch.
  std::vector<BiGameEventModel> batch;
  batch.swap(_queue);
  _sender->Send(batch);
}

std::optional<std::string> BiGameEventSystem::SerializedEvents() const {
  if (!_active) return std::nullopt;
  return platform::serial::WriteText(_queue);
}

void BiGameEventSystem::MarkEventsAsSending() {
  for (BiGameEventModel& event : _queue) event.SendFlagActive = true;
}

void BiGameEventSystem::CleanEvents() {
  std::erase_if(_queue, [](const BiGameEventModel& event) { return event.SendFlagActive; });
}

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
