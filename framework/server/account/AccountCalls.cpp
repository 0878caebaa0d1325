/*
 * Fills the push token call with what it sends unasked: Inject looks up the profile id, and
 * OnCreated adds it with the session and platform.
 */
#include "framework/server/account/AccountCalls.h"

#include "framework/kernel/boot/Kernel.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void CallUserUpdateToken::Inject(platform::di::Container& container) {
  const auto kernel = container.TryResolve<Kernel>();
  // The kernel's player wins over a bound UserModel; with neither, the id is sent empty.
  const auto profile = kernel && kernel->player ? kernel->player : container.TryResolve<UserModel>();
  _profileId = profile ? profile->id_user : std::string();
  CatalogueCall::Inject(container);
}

void CallUserUpdateToken::OnCreated() {
  AddParameter("id_user", _profileId);
  AddParameter("session", CurrentSession());
  AddParameter("platform", "ANDROID");
}

}  // namespace framework
