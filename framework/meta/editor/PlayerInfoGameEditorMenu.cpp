/*
 * Shows the profile's id and resource amounts, and restarts under another user id. Enable looks up
 * the services and reads the local user id and the list of resource ids once; the amounts are
 * asked for on each pass. DrawEditor only notes the button presses while drawing and calls Relogin
 * at the end, which stores the id and notifies the bus.
 */
#include "framework/meta/editor/PlayerInfoGameEditorMenu.h"

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/editor/GameEditorUI.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/ui/Gui.h"

namespace framework {

using platform::ui::Gui;

PlayerInfoGameEditorMenu& PlayerInfoGameEditorMenu::instance() {
  static PlayerInfoGameEditorMenu menu;
  return menu;
}

void PlayerInfoGameEditorMenu::Enable() {
  GameEditorMenuBase::Enable();
  if (platform::di::Container* c = Container()) {
    _gameData = c->TryResolve<IGameStaticModel>();
    _user = c->TryResolve<UserController>();
    _profile = c->TryResolve<UserModel>();
    _bus = c->TryResolve<IMessageBusGlobalSubscriber>();
  }
  // Opening the menu replaces a typed but unused id with the stored one.
  localUserId = _gameData ? _gameData->LocalUserId() : std::string();
  _resources = _gameData ? _gameData->Resources() : std::vector<std::string>{};
}

void PlayerInfoGameEditorMenu::Disable() {
  _gameData.reset();
  _user.reset();
  _profile.reset();
  _bus.reset();
}

void PlayerInfoGameEditorMenu::Relogin(const std::string& userId) {
  // Both are checked before anything changes, so an id is never stored without the restart that
  // goes with it.
  if (!_gameData || !_bus) {
    platform::Log::Error("Player menu: no game data or message bus in this scene");
    return;
  }
  // Stored before the event goes out, so that whoever handles it already finds the new id.
  _gameData->SetLocalUserId(userId);
  _bus->Notify(SyncErrorEvent{0});
}

void PlayerInfoGameEditorMenu::DrawEditor() {
  static std::string line;
  BeginScroll();
  Gui::BeginHorizontal();
  const bool registerPressed = Gui::Button("Register");
  const bool reloginPressed = Gui::Button("Relogin");
  Gui::EndHorizontal();
  GameEditorUI::TextField("LocalUserId", localUserId);
  _idLabel.assign("ID: ");
  if (_profile) _idLabel.append(_profile->id_user);
  Gui::Label(_idLabel);
  resourcesOpen = GameEditorUI::StartCollapse("Resources", resourcesOpen);
  if (resourcesOpen)
    for (const std::string& id : _resources) {
      line.assign(id);
      line += ' ';
      // Without a user controller the ids are still listed, each with 0.
      line += std::to_string(_user ? _user->GetResourceAmount(id) : 0);
      Gui::Label(line);
    }
  GameEditorUI::EndCollapse();
  EndScroll();
  // After the pass: the restart may take the services away.
  if (registerPressed) Relogin({});
  else if (reloginPressed) Relogin(localUserId);
}

}  // namespace framework
