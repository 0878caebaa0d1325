#pragma once
// Where state-machine tutorials keep their progress: the player's progress entries, as the
// server last sent them, and the call that sets an entry on the server.
#include <functional>
#include <string>

namespace modules::Core::Tutorial {

class ITutorialProgressStore {
 public:
  virtual ~ITutorialProgressStore() = default;
  // The entry's level; -1 when there is no such entry.
  virtual int GetProgressLevel(const std::string& id) const = 0;
  // Sends one progress-set call for the entry; the entry itself changes when the reply
  // lands. onFailed (may be empty) runs when the call fails.
  virtual void SendProgress(const std::string& id, int level, std::function<void()> onFailed) = 0;
};

}  // namespace modules::Core::Tutorial
