#pragma once
// "Player": the profile's id and resources, and a restart that registers a new user
// ("Register") or logs in under a typed user id ("Relogin") through the framework's
// recovery path (a SyncErrorEvent 0 on the bus).
#include <memory>
#include <string>
#include <vector>

#include "framework/meta/editor/GameEditorMenuBase.h"

namespace framework {

class IGameStaticModel;
class IMessageBusGlobalSubscriber;
class UserController;
class UserModel;

class PlayerInfoGameEditorMenu : public GameEditorMenuBase {
 public:
  static PlayerInfoGameEditorMenu& instance();
  PlayerInfoGameEditorMenu() : GameEditorMenuBase("Player", true) {}
  void Enable() override;
  void Disable() override;
  void DrawEditor() override;
  // Stores the id as the local user id and restarts through the bus.
  void Relogin(const std::string& userId);

  bool resourcesOpen = false;
  std::string localUserId;

 private:
  std::shared_ptr<IGameStaticModel> _gameData;
  std::shared_ptr<UserController> _user;
  std::shared_ptr<UserModel> _profile;
  std::shared_ptr<IMessageBusGlobalSubscriber> _bus;
  std::vector<std::string> _resources;
  std::string _idLabel;
};

}  // namespace framework
