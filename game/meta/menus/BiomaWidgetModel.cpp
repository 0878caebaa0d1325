/*
 * Answers a list entry's questions from its theme, the player's current level and the localized
 * texts. Nothing is cached: each call reads the level again, so a refresh follows the player's
 * progress.
 */
#include "game/meta/menus/BiomaWidgetModel.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "platform/text/Localization.h"

namespace game {

namespace {
// Without a record service the level of a newly made PlayerModel is used.
int PlayerLevel() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records ? records->Record().CurrentLevel : PlayerModel().CurrentLevel;
}
}  // namespace

std::string BiomaWidgetModel::ID() const { return _theme.Name; }

std::string BiomaWidgetModel::Illustration() const {
  return IsLocked() ? _theme.BiomasMenuLockedIllustration : _theme.BiomasMenuUnlockedIllustration;
}

// The minimum level itself is open: with MinLevel 10, level 9 is locked and level 10 is not.
bool BiomaWidgetModel::IsLocked() const { return PlayerLevel() < _theme.MinLevel; }

// A theme of one level counts as complete rather than dividing by zero.
float BiomaWidgetModel::BiomaProgress() const { return ThemeUtils::GetCurrentThemeCompletionProgress(); }

// Counts the levels before the current one: at relative level 3 of 10 it reads "2/10".
std::string BiomaWidgetModel::BiomaProgressLabel() const {
  return platform::Localization::Format("{0}/{1}", ThemeUtils::GetRelativeCurrentThemeLevel() - 1,
                                        ThemeUtils::GetRelativeCurrentThemeMaxLevel());
}

std::string BiomaWidgetModel::LevelUnlockLabel() const {
  return platform::Localization::Format(platform::Localization::Shared().GetText("UI_UNLOCKS_AT_LEVEL", "UI"),
                                        _theme.MinLevel);
}

std::string UnknownBiomaWidgetModel::BiomaName() const {
  return platform::Localization::Shared().GetText("UI_BIOMA_UNKNOWN", "UI");
}

}  // namespace game
