/*
 * Moves notifications through two stages. The manager numbers each one and, in a queueing mode
 * with the app in the foreground, holds it in memory; losing focus filters, sorts and badges the
 * held ones and hands them to the shared facility. The facility rewrites its whole file after each
 * accepted schedule and each cancel. It reads that file lazily: its methods that use the list call
 * Load first, so a save does not overwrite entries that were never read.
 */
#include "platform/sdk/notifications/LocalNotifications.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/system/Application.h"
#include "platform/serial/MemberReader.h"
#include "platform/system/FileIo.h"
#include "platform/system/PersistentFiles.h"

namespace platform::sdk {
namespace {
using serial::Json;

Json ToJson(const GameNotification& n) {
  Json j = {{"id", n.Id},       {"title", n.Title},         {"subtitle", n.Subtitle},   {"deliveryTime", n.DeliveryTime},
            {"data", n.Data},   {"smallIcon", n.SmallIcon}, {"largeIcon", n.LargeIcon}, {"channel", n.ChannelId}};
  // Written only when set, and read back with Find, so a notification without a badge stays
  // different from one with badge 0.
  if (n.BadgeNumber) j["badge"] = *n.BadgeNumber;
  return j;
}

// False (with `problems` saying why) when a member is missing its type or range.
bool FromJson(const Json& j, GameNotification& n, std::string& problems) {
  serial::MemberReader entry(j);
  entry.Read("id", n.Id);
  entry.Read("title", n.Title);
  entry.Read("subtitle", n.Subtitle);
  entry.Read("deliveryTime", n.DeliveryTime);
  entry.Read("data", n.Data);
  entry.Read("smallIcon", n.SmallIcon);
  entry.Read("largeIcon", n.LargeIcon);
  entry.Read("channel", n.ChannelId);
  n.BadgeNumber = entry.Find<int32_t>("badge");
  problems = entry.Problems();
  return entry.Ok();
}
}  // namespace

LocalNotificationFacility& LocalNotificationFacility::Shared() {
  static LocalNotificationFacility device;
  return device;
}

void LocalNotificationFacility::Load() {
  if (_loaded) return;
  // Set before the read, so a file that is missing or unreadable is not tried again on each call;
  // only Reset allows another read.
  _loaded = true;
  std::string text;
  std::error_code error;
  const auto path = Application::PersistentDataPath() / FILE_NAME;
  // What a save cut off by a kill left beside the file; this process saves it next.
  RemoveStaleTemporaries(path);
  if (ReadWholeFile(path, text, error, 1 << 20) != ReadResult::Ok) return;
  Json parsed;
  // A file that is no list at all is put aside whole and the facility starts empty, unlike a bad
  // entry below, which costs only itself.
  if (!serial::ParseText(text, parsed).ok() || !parsed.is_array()) {
    KeepUnreadableAside(path, "#LocalPush#", "not a JSON list");
    return;
  }
  // What reads is scheduled still; the file as it was goes aside before the next save.
  std::string problems;
  // With three entries of which the second is bad, entries 0 and 2 are scheduled and the problems
  // text starts with "entry 1: ".
  for (size_t i = 0; i < parsed.size(); ++i) {
    GameNotification n;
    std::string why;
    if (FromJson(parsed[i], n, why)) _scheduled.push_back(std::move(n));
    else problems += (problems.empty() ? "" : "; ") + ("entry " + std::to_string(i) + ": " + why);
  }
  // Once kept, the file holds what did read, so the next start does not keep it again.
  if (!problems.empty() && !KeepUnreadableAside(path, "#LocalPush#", problems).empty()) Save();
}

// A failed write is only logged: the list in memory stays as it is, and the next save writes all
// of it again.
void LocalNotificationFacility::Save() {
  Json all = Json::array();
  for (const auto& n : _scheduled) all.push_back(ToJson(n));
  std::error_code error;
  if (!WriteFileAtomically(Application::PersistentDataPath() / FILE_NAME, all.dump(), error))
    Log::Warning("#LocalPush# notifications.bin could not be written: " + error.message());
}

void LocalNotificationFacility::Schedule(const GameNotification& notification) {
  Load();
  // Takes one step per notification, so a batch handed on at focus loss can be allowed in part.
  if (permission.Next().kind != Behaviour::Kind::Answer) {
    calls.Record("Schedule", {{"id", std::to_string(notification.Id)},
                              {"title", notification.Title},
                              {"deliveryTime", std::to_string(notification.DeliveryTime)},
                              {"allowed", "false"}});
    return;
  }
  _scheduled.push_back(notification);
  calls.Record("Schedule", {{"id", std::to_string(notification.Id)},
                            {"title", notification.Title},
                            {"deliveryTime", std::to_string(notification.DeliveryTime)}});
  Save();
}

void LocalNotificationFacility::CancelAll() {
  // Needed even though the list is cleared next: an unreadable file is put aside here before Save
  // overwrites it.
  Load();
  calls.Record("CancelAll");
  _scheduled.clear();
  Save();
}

void LocalNotificationFacility::DismissAll() { calls.Record("DismissAll"); }

// Gives out the live list, so a later Schedule, CancelAll or Reset changes what the caller sees
// and can invalidate references to its elements.
const std::vector<GameNotification>& LocalNotificationFacility::Scheduled() {
  Load();
  return _scheduled;
}

void LocalNotificationFacility::Reset() {
  _loaded = false;
  _scheduled.clear();
  _openedBy.reset();
  permission.Reset();
  calls.Clear();
}

void GameNotificationsManager::Initialize(std::vector<GameNotificationChannel> channels) {
  _channels = std::move(channels);
  _initialized = true;
}

GameNotification GameNotificationsManager::CreateNotification() const {
  GameNotification n;
  // Without channels the channel id stays empty. The notification's own id stays -1 until it is
  // scheduled.
  if (!_channels.empty()) n.ChannelId = _channels.front().Id;
  return n;
}

void GameNotificationsManager::ScheduleNotification(GameNotification& notification) {
  // Before Initialize the call does nothing, and the caller can tell by the id, which is left as
  // it was.
  if (!_initialized) return;
  notification.Id = _nextId++;
  const bool queue = _mode != OperatingMode::NoQueue && _mode != OperatingMode::ClearOnForegrounding;
  if (queue && _inForeground) _held.push_back(notification);
  else LocalNotificationFacility::Shared().Schedule(notification);
}

void GameNotificationsManager::CancelAllNotifications() {
  // Clears both stages: a notification still held here would otherwise be handed on at the next
  // focus loss, after the cancel.
  _held.clear();
  LocalNotificationFacility::Shared().CancelAll();
}

void GameNotificationsManager::DismissAllNotifications() { LocalNotificationFacility::Shared().DismissAll(); }

std::optional<GameNotification> GameNotificationsManager::GetLastNotification() const {
  return LocalNotificationFacility::Shared().OpenedBy();
}

void GameNotificationsManager::OnApplicationFocus(bool hasFocus) {
  _inForeground = hasFocus;
  if (hasFocus) return;
  // One reading of the clock serves the whole batch. With now at 100, a delivery at 102 leaves
  // exactly 2 seconds and is handed on, while one at 101 is dropped.
  const int64_t now = WallClock::UtcNowUnixSeconds();
  std::vector<GameNotification> handed;
  for (auto& n : _held)
    if (n.DeliveryTime - now >= MINIMUM_LEAD_SECONDS) handed.push_back(std::move(n));
  _held.clear();
  // The order decides the automatic badge numbers below; the stable sort keeps equal delivery
  // times in the order they were scheduled.
  std::stable_sort(handed.begin(), handed.end(),
                   [](const auto& a, const auto& b) { return a.DeliveryTime < b.DeliveryTime; });
  // One badge set by the game turns numbering off for the batch. Three notifications without
  // badges get 1, 2 and 3; if one already has 5, the other two stay without.
  const bool anyBadge = std::any_of(handed.begin(), handed.end(), [](const auto& n) { return n.BadgeNumber.has_value(); });
  if (_autoBadging && !anyBadge)
    for (size_t i = 0; i < handed.size(); ++i) handed[i].BadgeNumber = static_cast<int32_t>(i + 1);
  for (const auto& n : handed) LocalNotificationFacility::Shared().Schedule(n);
}

void GameNotificationsManager::Update() {
  if (_held.empty()) return;
  const int64_t now = WallClock::UtcNowUnixSeconds();
  // The bound is inclusive: with now at 100, a delivery at 100 goes and one at 101 stays.
  std::erase_if(_held, [now](const auto& n) { return n.DeliveryTime <= now; });
}

// Held notifications are discarded, not handed on; to reach the device they need
// OnApplicationFocus(false) first.
void GameNotificationsManager::Teardown() { _held.clear(); }

}  // namespace platform::sdk
