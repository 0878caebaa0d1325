// Where each face of game/core finds the component that serves it: the engine's instance
// slot of the interface, which the serving component takes when it is created.
#include "game/core/IExpressRailway.h"
#include "game/core/IGameTutorial.h"
#include "game/core/ILevelRun.h"
#include "game/core/ILevelStartRewards.h"
#include "game/core/ILives.h"
#include "game/core/IPurchases.h"
#include "game/core/IStarRewards.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"

namespace game {

ILevelRun* ILevelRun::Current() { return platform::Instance<ILevelRun>::Get(); }
ILives* ILives::Current() { return platform::Instance<ILives>::Get(); }
IPurchasesEvents* IPurchasesEvents::Current() { return platform::Instance<IPurchasesEvents>::Get(); }
IPurchasesRewards* IPurchasesRewards::Current() { return platform::Instance<IPurchasesRewards>::Get(); }
ILevelStartRewards* ILevelStartRewards::Current() { return platform::Instance<ILevelStartRewards>::Get(); }
IExpressRailway* IExpressRailway::Current() { return platform::Instance<IExpressRailway>::Get(); }
IStarRewards* IStarRewards::Current() { return platform::Instance<IStarRewards>::Get(); }

IGameTutorial* IGameTutorial::Current() {
  if (IGameTutorial* served = platform::Instance<IGameTutorial>::Get()) return served;
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->FindObjectOfType<IGameTutorial>() : nullptr;
}

}  // namespace game
