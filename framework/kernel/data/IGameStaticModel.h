#pragma once
// The static game definitions the server publishes, and the player's local user id.
// First cut: the local user id and the in-app products; the other kinds, the game-data
// bundle and its local copies come with the rest of the model.
#include <string>

namespace framework {

class InAppStaticModel;

class IGameStaticModel {
 public:
  virtual ~IGameStaticModel() = default;

  // The player's user id on the server, kept in the preference "lpid"; empty until the
  // first registration stores it.
  virtual std::string LocalUserId() const = 0;
  virtual void SetLocalUserId(const std::string& id) = 0;

  // The in-app product of that id, or null.
  virtual const InAppStaticModel* GetInAppById(const std::string& id) const = 0;
};

}  // namespace framework
