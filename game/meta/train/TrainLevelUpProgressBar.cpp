/*
 * Shows the widget of the current train level and its fill, and hides the whole bar until the
 * player's record reaches a given game level. SetLevel switches the widgets and remembers the
 * level that SetProgress fills, so it has to come before any progress. LevelUp fades the canvas
 * group out, lets SetLevel switch while nothing is visible, and fades back in.
 */
#include "game/meta/train/TrainLevelUpProgressBar.h"

#include "game/core/PlayerRecordService.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace game {

void TrainLevelUpProgressBar::LevelWidgetInfo::Describe(platform::serial::Fields<LevelWidgetInfo>& f) {
  f("LevelObject", &LevelWidgetInfo::LevelObject);
  f("_fillObject", &LevelWidgetInfo::_fillObject);
}

void TrainLevelUpProgressBar::Describe(platform::serial::Fields<TrainLevelUpProgressBar>& f) {
  f("_iconTrain", &TrainLevelUpProgressBar::_iconTrain);
  f("_levelWidgets", &TrainLevelUpProgressBar::_levelWidgets);
}

void TrainLevelUpProgressBar::OnCreated() { Group(); }

// Looked up on first use and kept, so the other methods also work when called before OnCreated.
platform::ui::CanvasGroup* TrainLevelUpProgressBar::Group() {
  if (!_canvasGroup) _canvasGroup.Reset(GetComponent<platform::ui::CanvasGroup>());
  return _canvasGroup.Get();
}

float TrainLevelUpProgressBar::Alpha() const {
  const platform::ui::CanvasGroup* group = _canvasGroup.Get();
  // Reads only the stored reference; until Group() has found one, the bar counts as fully opaque.
  return group ? group->alpha : 1.0f;
}

bool TrainLevelUpProgressBar::IsVisible() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // Without a record service the bar stays hidden.
  return records && records->Record().CurrentLevel >= FIRST_GAME_LEVEL_SHOWN;
}

void TrainLevelUpProgressBar::SetLevel(int level) {
  platform::ui::CanvasGroup* group = Group();
  const bool visible = IsVisible();
  if (!visible) {
    if (group) group->alpha = 0;
    if (platform::SceneObject* icon = _iconTrain.Get()) icon->SetActive(false);
  }
  _currentLevel = level;
  bool shown = false;
  for (size_t i = 0; i < _levelWidgets.size(); ++i) {
    // Levels count from 1 and widgets from 0: level 2 shows the widget at index 1.
    const bool show = visible && static_cast<int>(i) == level - 1;
    const LevelWidgetInfo& widget = _levelWidgets[i];
    if (platform::SceneObject* o = widget.LevelObject.Get()) o->SetActive(show);
    if (show) {
      if (platform::ui::Image* fill = widget._fillObject.Get()) fill->SetFillAmount(0);
      shown = true;
    }
  }
  // The icon follows the widgets, so a level without a widget hides it too.
  if (platform::SceneObject* icon = _iconTrain.Get()) icon->SetActive(shown);
}

void TrainLevelUpProgressBar::LevelUp(int newLevel) {
  platform::ui::CanvasGroup* group = Group();
  if (!group) {
    // With nothing to fade, the switch happens at once, under the same limit as the faded one.
    if (newLevel < static_cast<int>(_levelWidgets.size())) SetLevel(newLevel);
    return;
  }
  // Two fades on one group would pull its alpha both ways, so the running one goes first.
  platform::tween::KillTarget(*group);
  platform::ui::Fade(*group, 0, FADE_SECONDS).OnComplete([this, newLevel] {
    // The last widget is never reached through a level-up: the bar stays faded out.
    if (newLevel >= static_cast<int>(_levelWidgets.size())) return;
    SetLevel(newLevel);
    // Below the game level that shows the bar, a level-up keeps it hidden.
    if (platform::ui::CanvasGroup* g = Group(); g && IsVisible()) platform::ui::Fade(*g, 1, FADE_SECONDS);
  });
}

void TrainLevelUpProgressBar::Show() {
  platform::ui::CanvasGroup* group = Group();
  if (!group) return;
  if (IsVisible()) {
    platform::ui::Fade(*group, 1, FADE_SECONDS);
  } else {
    group->alpha = 0;
  }
}

void TrainLevelUpProgressBar::SetProgress(float progress) {
  // The last widget takes no progress: with five widgets, only levels 1 to 4 are filled. This also
  // covers calls before the first SetLevel.
  if (_currentLevel < 1 || _currentLevel > static_cast<int>(_levelWidgets.size()) - 1) return;
  if (platform::ui::Image* fill = _levelWidgets[static_cast<size_t>(_currentLevel - 1)]._fillObject.Get())
    fill->SetFillAmount(progress);
}

}  // namespace game
