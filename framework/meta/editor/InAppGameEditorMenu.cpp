/*
 * Lists what can be bought in three collapsible sections and hands a pressed row to the matching
 * purchase service. Enable looks up the services and gathers products, records and button labels;
 * DrawEditor works from these lists and asks the services only for their last result. Disable lets
 * go of the services, while the lists stay until the next Enable rebuilds them. A section whose
 * service wasn't found shows just its header.
 */
#include "framework/meta/editor/InAppGameEditorMenu.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/meta/editor/GameEditorUI.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/ui/Gui.h"

namespace framework {

using platform::ui::Gui;

namespace {

// The label of a last purchase result; PURCHASING_UNAVAILABLE shows nothing.
const char* ResultText(PURCHASE_RESULT r, const char* prefix, std::string& out) {
  // Stays null when there is nothing to show, and the text is then empty. SUCCESS with the prefix
  // "InApp " gives "InApp success".
  const char* what = nullptr;
  switch (r) {
    case PURCHASE_RESULT::ERROR: what = "error"; break;
    case PURCHASE_RESULT::IN_PROCESS: what = "in process"; break;
    case PURCHASE_RESULT::SUCCESS: what = "success"; break;
    case PURCHASE_RESULT::CANCEL: what = "canceled"; break;
    case PURCHASE_RESULT::PURCHASING_UNAVAILABLE: break;
  }
  out.clear();
  if (what) {
    out.append(prefix);
    out.append(what);
  }
  // Points into out, so it holds only until out changes; DrawEditor uses one label for its three
  // sections in turn.
  return out.c_str();
}

}  // namespace

InAppGameEditorMenu& InAppGameEditorMenu::instance() {
  static InAppGameEditorMenu menu;
  return menu;
}

void InAppGameEditorMenu::Enable() {
  GameEditorMenuBase::Enable();
  skusOpen = inAppsOpen = inGamesOpen = false;
  // The game data stands for all four services: Disable drops them together, and while it is
  // missing each Enable looks all of them up again.
  if (!_gameData) {
    if (platform::di::Container* c = Container()) {
      _native = c->TryResolve<INativeInAppSystem>();
      _inApps = c->TryResolve<IInAppSystem>();
      _inGames = c->TryResolve<IInGameSystem>();
      _gameData = c->TryResolve<IGameStaticModel>();  // the data the kernel holds
    }
  }
  _skus = _native ? _native->Skus() : std::vector<std::string>{};
  // Emptied before the check for game data, so a scene without it doesn't show the records of an
  // earlier one.
  _inAppRecords.clear();
  _inAppLabels.clear();
  _inGameRecords.clear();
  _inGameLabels.clear();
  if (!_gameData) return;
  for (const std::string& id : _gameData->InApps())
    if (auto record = _gameData->GetInApp(id)) {
      // Record and label are added together, so one index serves both lists; an id without a
      // record is left out of both. Code "gold" with id "7" is labelled "gold(7)".
      _inAppRecords.push_back(record);
      _inAppLabels.push_back(record->code + "(" + record->id + ")");
    }
  for (const std::string& id : _gameData->InGames())
    if (auto record = _gameData->GetInGame(id)) {
      _inGameRecords.push_back(record);
      _inGameLabels.push_back(record->code + "(" + record->id + ")");
    }
}

void InAppGameEditorMenu::Disable() { Forget(); }

// The menu is static and outlives a scene, so holding on to these pointers would keep the scene's
// services alive.
void InAppGameEditorMenu::Forget() {
  _native.reset();
  _inApps.reset();
  _inGames.reset();
  _gameData.reset();
}

void InAppGameEditorMenu::DrawEditor() {
  static std::string label;
  BeginScroll();
  skusOpen = GameEditorUI::StartCollapse("Skus", skusOpen);
  if (skusOpen && _native) {
    Gui::Label(ResultText(_native->lastPurchaseResult(), "Native InApp ", label));
    for (const std::string& sku : _skus)
      if (Gui::Button(sku))
        _native->Purchase(sku, [](PURCHASE_RESULT r) { platform::Log::Info(std::string("native inapp result: ") + ToText(r)); });
  }
  GameEditorUI::EndCollapse();

  inAppsOpen = GameEditorUI::StartCollapse("InApps", inAppsOpen);
  if (inAppsOpen && _inApps) {
    Gui::Label(ResultText(_inApps->LastPurchaseResult(), "InApp ", label));
    for (size_t i = 0; i < _inAppRecords.size(); ++i)
      if (Gui::Button(_inAppLabels[i])) {
        // Kept before the purchase starts, so it is the last record tried, whatever the result.
        lastInApp = _inAppRecords[i];
        // The callback captures nothing of the menu, so it doesn't depend on the menu still being
        // open when the result comes.
        _inApps->Purchase(lastInApp, "STANDARD",
                          OnPurchase([](PURCHASE_RESULT r) { platform::Log::Info(std::string("inapp result: ") + ToText(r)); }));
      }
  }
  GameEditorUI::EndCollapse();

  inGamesOpen = GameEditorUI::StartCollapse("InGames", inGamesOpen);
  if (inGamesOpen && _inGames) {
    Gui::Label(ResultText(_inGames->LastPurchaseResult(), "InGame ", label));
    for (size_t i = 0; i < _inGameRecords.size(); ++i)
      if (Gui::Button(_inGameLabels[i])) {
        lastInGame = _inGameRecords[i];
        _inGames->Purchase(lastInGame, "Editor",
                           OnPurchase([](PURCHASE_RESULT r) { platform::Log::Info(std::string("ingame result: ") + ToText(r)); }));
      }
  }
  GameEditorUI::EndCollapse();
  EndScroll();
}

}  // namespace framework
