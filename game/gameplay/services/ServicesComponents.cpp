/*
 * Gathers the registration of the gameplay service components into one call.
 * RegisterServicesComponents binds component types to string names in ComponentRegistry, then
 * hands on to the theme and audio registration functions for the rest.
 */
#include "game/gameplay/services/ServicesComponents.h"

#include "game/gameplay/services/AdsSystem.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/FleeIconService.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/services/ScreenIndicatorService.h"
#include "game/gameplay/services/SplashSpritesService.h"
#include "game/gameplay/services/StreakSystem.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/services/WorldSpaceUiPopupService.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterServicesComponents() {
  using platform::ComponentRegistry;
  // Each string repeats the spelling of its C++ type. Content refers to a component by this
  // string, so renaming a class together with its string would cut off content that still holds
  // the old name.
  ComponentRegistry::Register<AudioSystem>("AudioSystem");
  ComponentRegistry::Register<StreakSystem>("StreakSystem");
  ComponentRegistry::Register<AdsSystem>("AdsSystem");
  ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
  ComponentRegistry::Register<TimeCounter>("TimeCounter");
  ComponentRegistry::Register<TimeToLabelGameplay>("TimeToLabelGameplay");
  ComponentRegistry::Register<UIElementMover>("UIElementMover");
  ComponentRegistry::Register<ScreenIndicator>("ScreenIndicator");
  ComponentRegistry::Register<ScreenIndicatorService>("ScreenIndicatorService");
  ComponentRegistry::Register<FleeIcon>("FleeIcon");
  ComponentRegistry::Register<FleeIconService>("FleeIconService");
  ComponentRegistry::Register<WorldSpaceUiPopupItem>("WorldSpaceUiPopupItem");
  ComponentRegistry::Register<WorldSpaceUiPopupService>("WorldSpaceUiPopupService");
  ComponentRegistry::Register<SplashSpriteElement>("SplashSpriteElement");
  ComponentRegistry::Register<SplashSpritesService>("SplashSpritesService");
  // The theme types are listed beside their code in ThemeSystem.cpp, so a new theme component
  // belongs in that list rather than this one.
  RegisterThemeComponents();
  RegisterAudioComponents();
}

}  // namespace game
