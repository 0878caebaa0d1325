/*
 * Shows a level's booster banner as coroutines that the caller hosts. The service compares the
 * boosters it is given with the running level's name and hands the first match's sprite and kind
 * name to the banner. The banner fills its image and text, opens, waits out its delay and closes,
 * while the service's routine stays suspended on it. A caller that awaits the service therefore
 * resumes only after the banner has finished.
 */
#include "game/gameplay/hud/BoosterBanner.h"

#include "framework/kernel/ui/TextLocalize.h"
#include "game/core/ILevelRun.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"

namespace game {

void BoosterBanner::Describe(platform::serial::Fields<BoosterBanner>& f) {
  f("_popup", &BoosterBanner::_popup);
  f("_autoHideDelay", &BoosterBanner::_autoHideDelay);
  f("_image", &BoosterBanner::_image);
  f("_text", &BoosterBanner::_text);
}

void BoosterBanner::SetOpen(bool open) {
  _open = open;
  platform::SceneObject* popup = _popup.Get();
  if (!popup) popup = &Owner();
  if (open) popup->SetActive(true);
  if (platform::Animator* animator = popup->GetComponent<platform::Animator>())
    animator->SetTrigger(open ? "Open" : "Close");
  if (!open) popup->SetActive(false);
}

// Both strings are taken by value, so the coroutine owns its copies and the caller's may go away
// during the wait.
platform::Routine BoosterBanner::Show(std::string sprite, std::string id) {
  // Hosted by the caller: the banner may go with its scene while the routine waits.
  const platform::Ref<BoosterBanner> self(this);
  if (platform::ui::Image* image = _image.Get()) image->sprite = sprite;
  if (framework::Game::UI::TextLocalize* text = _text.Get()) {
    text->key = TEXT_KEY_PREFIX + id;
    // A sheet already set on the text is kept; the constant only fills an empty one. Key and sheet
    // must both be in place before Localize runs.
    if (text->sheet.empty()) text->sheet = TEXT_SHEET;
    text->Localize();
  }
  Owner().SetActive(true);
  SetOpen(true);
  co_await platform::WaitSeconds(_autoHideDelay);
  // After the delay every member access depends on the banner still existing, so the routine ends
  // here if it was destroyed.
  if (!self) co_return;
  SetOpen(false);
  co_await platform::WaitNextFrame();
}

BoosterBannersService* BoosterBannersService::Instance() { return platform::Instance<BoosterBannersService>::Get(); }

void BoosterBannersService::Describe(platform::serial::Fields<BoosterBannersService>& f) {
  f("_banner", &BoosterBannersService::_banner);
}

void BoosterBannersService::OnCreated() {
  if (!platform::Instance<BoosterBannersService>::Claim(*this)) return;
  if (BoosterBanner* banner = _banner.Get()) banner->Owner().SetActive(false);
}

void BoosterBannersService::OnDestroyed() { platform::Instance<BoosterBannersService>::Release(*this); }

platform::Routine BoosterBannersService::Show(std::vector<const BoosterAsset*> boosters) {
  const platform::Ref<BoosterBanner> banner = _banner;
  std::string levelName;
  if (ILevelRun* run = ILevelRun::Current())
    if (const LevelModel* level = run->GetLevelModel()) levelName = level->Name;
  for (const BoosterAsset* booster : boosters) {
    // Names are compared as text: an unlock level of 2 gives "2" and matches a level named "2",
    // but not "02". With no run the name stays empty, which no number equals, so nothing is shown.
    if (!booster || std::to_string(booster->UnlockLevel) != levelName) continue;
    const std::string_view* kind = platform::serial::EnumToName(booster->Type);
    if (BoosterBanner* shown = banner.Get(); shown && kind) co_await shown->Show(booster->Sprite, std::string(*kind));
    break;
  }
  co_await platform::WaitNextFrame();
}

}  // namespace game
