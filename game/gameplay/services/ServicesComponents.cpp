#include "game/gameplay/services/ServicesComponents.h"

#include "game/gameplay/services/AdsSystem.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterServicesComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<AudioSystem>("AudioSystem");
  ComponentRegistry::Register<AdsSystem>("AdsSystem");
  ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
  ComponentRegistry::Register<TimeCounter>("TimeCounter");
  ComponentRegistry::Register<TimeToLabelGameplay>("TimeToLabelGameplay");
  ComponentRegistry::Register<UIElementMover>("UIElementMover");
  RegisterThemeComponents();
  RegisterAudioComponents();
}

}  // namespace game
