/*
 * Checks a chest operation against the local models and the server clock, then sends the matching
 * call. An operation looks the chest up with GetChest, reduces its checks to one error code and
 * lets Refused report it, in which case nothing is sent. Openings and finishes share SendOpening,
 * which removes the chest once the call succeeds and then passes on the prizes. StartOpen sends
 * its call directly, since it has no prizes to pass on and its chest stays. A call that fails
 * reaches the caller as ResultCallError, whatever code it came with.
 */
#include "framework/meta/chests/ChestSystem.h"

#include <algorithm>
#include <limits>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/SendCall.h"

namespace framework {

std::shared_ptr<ChestSystem> ChestSystem::Create(platform::di::Container& container) {
  auto system = std::make_shared<ChestSystem>();
  system->_dynamicData = container.Resolve<IGameDynamicModel>();
  system->_serverTime = container.Resolve<ServerTimeController>();
  system->_rules = container.Resolve<morvane::buildings::BuildingsController>();
  system->_user = container.Resolve<UserController>();
  system->_calls = container.Resolve<CallFactory>();
  system->_chests = container.Resolve<IWarehouse<ChestModel>>();
  // Optional, unlike the services above: only TimeLeftNow uses it, and it tests for null.
  system->_staticData = container.TryResolve<IGameStaticModel>();
  return system;
}

ChestSystem::Found ChestSystem::GetChest(const std::string& chestId) const {
  // Free chests are searched first, so an id present in both places counts as free. The flag later
  // tells Remove which collection to take the chest from. A registry entry without data gives a
  // null chest, which the checks treat as not found.
  if (auto free = _dynamicData->GetFreeChest(chestId)) return {free, true};
  if (auto model = _chests->Find(chestId)) return {model->data, false};
  return {};
}

std::chrono::seconds ChestSystem::GetOpenTimeLeft(const ChestDynamicModel& chest) const {
  return chest.finishOpenTime.value - _serverTime->GetServerTime();
}

std::chrono::seconds ChestSystem::GetOpenTimeLeft(const ChestModel& chest) const {
  if (chest.data && chest.data->isOpening) return GetOpenTimeLeft(*chest.data);
  return std::chrono::seconds(chest.template_ ? chest.template_->time_to_open : 0);
}

int32_t ChestSystem::PriceOf(std::chrono::seconds timeLeft) const {
  // Whole seconds: the clock has no fractions, so 59.9 s left is already 59 here. Past the
  // 32-bit range the time stops at its limit rather than wrapping (a time passed costs 0).
  const int64_t seconds = std::clamp<int64_t>(timeLeft.count(), -1, std::numeric_limits<int32_t>::max());
  // The clamp makes the cast lossless: -3600 goes in as -1, and 3,000,000,000 as 2,147,483,647.
  return _rules->resources->CalculateConversionToPremium("time", static_cast<int32_t>(seconds));
}

int32_t ChestSystem::GetOpenInstantlyPriceQuantity(const ChestDynamicModel& chest,
                                                   std::chrono::seconds& timeLeft) const {
  timeLeft = GetOpenTimeLeft(chest);
  // Callers outside get at least 0. HasEnoughPremium takes the unclamped price from PriceOf
  // instead, because it has to tell a negative price from a free one.
  return std::max(0, PriceOf(timeLeft));
}

int32_t ChestSystem::GetOpenInstantlyPriceQuantity(const ChestModel& chest, std::chrono::seconds& timeLeft) const {
  timeLeft = GetOpenTimeLeft(chest);
  return std::max(0, PriceOf(timeLeft));
}

std::string ChestSystem::GetOpenInstantlyPriceResource() const { return _rules->resources->GetPremiumId(); }

std::chrono::seconds ChestSystem::TimeLeftNow(const std::string& chestId, const ChestDynamicModel& chest) const {
  if (chest.isOpening) return GetOpenTimeLeft(chest);
  // A closed chest has its whole opening time ahead, whatever finish time its record holds.
  if (const auto model = _chests->Find(chestId); model && model->template_) return GetOpenTimeLeft(*model);
  // Reached when the registry has no entry with a template, as can happen for a free chest, which
  // GetChest finds without the registry. If the static data does not know the template either, the
  // time is 0.
  const auto found = _staticData ? _staticData->GetChest(chest.templateId) : nullptr;
  return std::chrono::seconds(found ? found->time_to_open : 0);
}

bool ChestSystem::HasEnoughPremium(const std::string& chestId, const ChestDynamicModel& chest) const {
  // A price below 0 comes from broken data: it buys nothing.
  const int32_t price = PriceOf(TimeLeftNow(chestId, chest));
  // The sign test comes first because any balance from 0 up would pass the comparison with a price
  // of -1.
  return price >= 0 && _user->GetResourceAmount(GetOpenInstantlyPriceResource()) >= price;
}

void ChestSystem::Remove(const Found& found, const std::string& chestId, const std::string& chestInventoryIndex) {
  // Two keys are in play: chestInventoryIndex names the chest in the dynamic model, chestId names
  // it in the registry. Both places have to be cleared, or GetChest could still find the chest.
  if (found.free)
    _dynamicData->RemoveFreeChest(chestInventoryIndex);
  else
    _dynamicData->RemovePlayerChest(chestInventoryIndex);
  // A free chest need not have a registry entry, hence the lookup before Unregister.
  if (_chests->Find(chestId)) _chests->Unregister(chestId);
}

template <class C>
void ChestSystem::SetUp(C& call, const std::string& chestId) const {
  call.Id(chestId);
  // The time sent comes from the same server clock as the checks, not from the device's clock.
  call.Time(_serverTime->GetServerTimestamp());
}

template <class C>
void ChestSystem::SendOpening(const std::string& chestId, Found found, const std::string& chestInventoryIndex,
                              Success successCallback, Error errorCallback) {
  SendCall<C>(
      *_calls, [&](C& call) { SetUp(call, chestId); },
      [this, chestId, found, chestInventoryIndex, successCallback](C& done) {
        Remove(found, chestId, chestInventoryIndex);
        if (successCallback) successCallback(done.prizes);
      },
      [errorCallback](int32_t) {
        if (errorCallback) errorCallback(ErrorCodes::ResultCallError);
      });
}

namespace {

// A chest that may start opening: found and not opening yet.
int32_t ClosedRefusal(const std::shared_ptr<ChestDynamicModel>& chest) {
  // The null test has to come first, since the next line reads the record.
  if (!chest) return ErrorCodes::ChestsInvalidInstanceId;
  if (chest->isOpening) return ErrorCodes::ChestsInvalidState;
  return ErrorCodes::None;
}

// Reports the failure, when there is one; answers whether there was.
bool Refused(int32_t code, const ChestSystem::Error& errorCallback) {
  // The answer is true even when no error callback was given, so the operation still stops without
  // sending.
  if (code == ErrorCodes::None) return false;
  if (errorCallback) errorCallback(code);
  return true;
}

}  // namespace

void ChestSystem::StartOpen(const std::string& chestId, StartSuccess successCallback, Error errorCallback) {
  const Found found = GetChest(chestId);
  if (Refused(ClosedRefusal(found.chest), errorCallback)) return;
  // isOpening is not set here; the models change through the call's reply.
  SendCall<CallStartOpen>(
      *_calls, [&](CallStartOpen& call) { SetUp(call, chestId); },
      [successCallback](CallStartOpen&) {
        if (successCallback) successCallback();
      },
      [errorCallback](int32_t) {
        if (errorCallback) errorCallback(ErrorCodes::ResultCallError);
      });
}

void ChestSystem::OpenInstantly(const std::string& chestId, const std::string& chestInventoryIndex,
                                Success successCallback, Error errorCallback) {
  const Found found = GetChest(chestId);
  int32_t code = ClosedRefusal(found.chest);
  // HasEnoughPremium takes the record by reference, so it may run only once ClosedRefusal has
  // ruled out a null chest. The check only compares the balance with the price and deducts
  // nothing.
  if (code == ErrorCodes::None && !HasEnoughPremium(chestId, *found.chest)) code = ErrorCodes::ChestsNotEnoughResources;
  if (Refused(code, errorCallback)) return;
  SendOpening<CallOpenInstantly>(chestId, found, chestInventoryIndex, std::move(successCallback),
                                 std::move(errorCallback));
}

namespace {

int32_t FinishChecks(const std::shared_ptr<ChestDynamicModel>& chest, std::chrono::sys_seconds now) {
  if (!chest) return ErrorCodes::ChestsInvalidInstanceId;
  if (!chest->isOpening) return ErrorCodes::ChestsInvalidState;
  // The finish time itself already counts as over: with a finish at 1000, 999 is refused and 1000
  // passes.
  if (now < chest->finishOpenTime.value) return ErrorCodes::ChestsInvalidTime;
  return ErrorCodes::None;
}

}  // namespace

void ChestSystem::FinishOpen(const std::string& chestId, const std::string& chestInventoryIndex,
                             Success successCallback, Error errorCallback) {
  const Found found = GetChest(chestId);
  if (Refused(FinishChecks(found.chest, _serverTime->GetServerTime()), errorCallback)) return;
  SendOpening<CallFinishOpen>(chestId, found, chestInventoryIndex, std::move(successCallback),
                              std::move(errorCallback));
}

void ChestSystem::FinishOpenFree(const std::string& chestId, Success successCallback, Error errorCallback) {
  const Found found = GetChest(chestId);
  if (Refused(FinishChecks(found.chest, _serverTime->GetServerTime()), errorCallback)) return;
  // A free chest is kept under its own id.
  SendOpening<CallFinishOpenFree>(chestId, found, chestId, std::move(successCallback), std::move(errorCallback));
}

void ChestSystem::FinishOpenInstantly(const std::string& chestId, const std::string& chestInventoryIndex,
                                      Success successCallback, Error errorCallback) {
  const Found found = GetChest(chestId);
  // One reading serves both bounds below, so they are judged at the same moment.
  const auto now = _serverTime->GetServerTime();
  int32_t code = ErrorCodes::None;
  if (!found.chest)
    code = ErrorCodes::ChestsInvalidInstanceId;
  else if (!found.chest->isOpening)
    code = ErrorCodes::ChestsInvalidState;
  else if (!(found.chest->startOpenTime.value <= now && now < found.chest->finishOpenTime.value))
    code = ErrorCodes::ChestsInvalidTime;
  else if (!HasEnoughPremium(chestId, *found.chest))
    code = ErrorCodes::ChestsNotEnoughResources;
  if (Refused(code, errorCallback)) return;
  SendOpening<CallFinishOpenInstantly>(chestId, found, chestInventoryIndex, std::move(successCallback),
                                       std::move(errorCallback));
}

}  // namespace framework
