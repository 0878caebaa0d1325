/*
 * Checks a spin locally and sends it only if every check passes. A local refusal calls the error
 * callback before LaunchSpin returns, while prizes or a call error arrive with the reply.
 */
#include "framework/meta/chests/GachaSpinSystem.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/chests/ChestCalls.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/SendCall.h"

namespace framework {

std::shared_ptr<GachaSpinSystem> GachaSpinSystem::Create(platform::di::Container& container) {
  auto system = std::make_shared<GachaSpinSystem>();
  system->_gameData = container.Resolve<IGameStaticModel>();
  system->_serverTime = container.Resolve<ServerTimeController>();
  system->_user = container.Resolve<UserController>();
  system->_calls = container.Resolve<CallFactory>();
  return system;
}

void GachaSpinSystem::LaunchSpin(const std::string& spinId, Success spinSuccessCallback, Error spinErrorCallback) {
  // Captures by reference, which is fine because it is used only before LaunchSpin returns; the
  // reply callbacks below copy theirs, as they run later.
  auto fail = [&](int32_t code) {
    if (spinErrorCallback) spinErrorCallback(code);
  };
  const auto spin = _gameData->GetGachaSpin(spinId);
  if (!spin) return fail(ErrorCodes::SpinNotFound);
  if (!spin->active) return fail(ErrorCodes::SpinNotActive);
  const auto now = _serverTime->GetServerTime();
  // The start second is included and the end second excluded.
  if (now < spin->start_date.value || now >= spin->end_date.value) return fail(ErrorCodes::SpinInvalidDate);
  // Only compares: nothing is deducted from the profile here.
  if (_user->GetResourceAmount(spin->resource) < spin->amount) return fail(ErrorCodes::SpinNotEnoughResources);
  SendCall<CallSpinLaunch>(
      *_calls, [&](CallSpinLaunch& call) { call.spin(spinId); },
      [spinSuccessCallback](CallSpinLaunch& done) {
        if (spinSuccessCallback) spinSuccessCallback(done.prizes);
      },
      [spinErrorCallback](int32_t) {
        // The server's code is dropped, so callers see one code for any failed call.
        if (spinErrorCallback) spinErrorCallback(ErrorCodes::ResultCallError);
      });
}

}  // namespace framework
