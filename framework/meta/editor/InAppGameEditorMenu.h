#pragma once
// "InApp": buys the device store's products and the game data's in-app and in-game
// records, each section collapsible, with the last purchase result of each service.
#include <memory>
#include <string>
#include <vector>

#include "framework/meta/editor/GameEditorMenuBase.h"

namespace framework {

class IInAppSystem;
class IInGameSystem;
class INativeInAppSystem;
class IGameStaticModel;
class InAppStaticModel;
class InGameStaticModel;

class InAppGameEditorMenu : public GameEditorMenuBase {
 public:
  static InAppGameEditorMenu& instance();
  InAppGameEditorMenu() : GameEditorMenuBase("InApp", true) {}
  void Enable() override;
  void Disable() override;
  void DrawEditor() override;

  bool skusOpen = false, inAppsOpen = false, inGamesOpen = false;
  std::shared_ptr<const InAppStaticModel> lastInApp;
  std::shared_ptr<const InGameStaticModel> lastInGame;

 private:
  void Forget();

  std::shared_ptr<INativeInAppSystem> _native;
  std::shared_ptr<IInAppSystem> _inApps;
  std::shared_ptr<IInGameSystem> _inGames;
  std::shared_ptr<IGameStaticModel> _gameData;
  // What the buttons show, gathered when the menu opens.
  std::vector<std::string> _skus;
  std::vector<std::shared_ptr<const InAppStaticModel>> _inAppRecords;
  std::vector<std::shared_ptr<const InGameStaticModel>> _inGameRecords;
  std::vector<std::string> _inAppLabels, _inGameLabels;
};

}  // namespace framework
