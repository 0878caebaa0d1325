/*
 * Answers advertising-id requests from a script and keeps the id in memory and in a file. Each
 * request takes one behaviour, and Id runs only when that behaviour is Answer. Id looks in memory
 * first, then in the file, and makes and stores a new UUID if neither gives one.
 */
#include "platform/sdk/adid/AdvertisingIdClient.h"

#include "platform/sdk/DeviceIds.h"
#include "platform/system/PersistentFiles.h"

namespace platform::sdk {
namespace {

// Takes only lower-case hex digits with dashes at the four fixed places; an id stored in capitals
// does not pass and is replaced.
bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

AdvertisingIdClient& AdvertisingIdClient::Shared() {
  static AdvertisingIdClient client;
  return client;
}

const std::string& AdvertisingIdClient::Id() {
  if (!_id.empty()) return _id;
  // A device keeps its id across runs: it lives with the install's data.
  const PersistentFiles files;
  if (std::optional<std::string> stored = files.ReadAllText(ID_FILE)) {
    std::string text = *stored;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (IsUuid(text)) return _id = std::move(text);
  }
  _id = NewUuid();
  // On failure (logged) the id still holds for this run.
  files.WriteAllText(ID_FILE, _id + "\n");
  return _id;
}

AdvertisingIdInfo AdvertisingIdClient::GetAdvertisingIdInfo() {
  const Behaviour answer = behaviour.Next();
  switch (answer.kind) {
    case Behaviour::Kind::Answer: return {Id(), false};
    case Behaviour::Kind::Refuse: return {"", true};
    case Behaviour::Kind::Fail: throw AdvertisingIdError("advertising id: " + answer.reason);
    case Behaviour::Kind::Late:
    case Behaviour::Kind::Never: break;
  }
  throw AdvertisingIdError("advertising id: the platform did not answer");
}

void AdvertisingIdClient::Reset() {
  // Clears memory only. The file stays, so the next Id gives the same id again while the data
  // folder is unchanged.
  _id.clear();
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
