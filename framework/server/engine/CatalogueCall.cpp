/*
 * Gives catalogue calls their live models and the current session.
 */
#include "framework/server/engine/CatalogueCall.h"

#include "framework/server/CoreServerSettings.h"
#include "platform/di/Container.h"

namespace framework {

void CatalogueCallBase::Inject(platform::di::Container& container) {
  // Resolved before the OnInject hook needs it: eSession::Hook calls read the session there.
  // Whatever is not bound stays null.
  _serverSettings = container.TryResolve<CoreServerSettings>();
  player = container.TryResolve<UserModel>();
  dynamicData = container.TryResolve<IGameDynamicModel>();
  gameData = container.TryResolve<IGameStaticModel>();
  CallBase::Inject(container);
}

std::string CatalogueCallBase::CurrentSession() const {
  return _serverSettings ? _serverSettings->session() : std::string();
}

}  // namespace framework
