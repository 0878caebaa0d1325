/*
 * Gives the rest of the game access to the player's profile, which lives in the model held by the
 * view. Reads, balance changes and subscriptions all fetch that model anew and fall back to a
 * neutral result while there is none. Balance changes go through the resource's own value object,
 * the same one that local subscriptions attach to. Converting premium currency changes the local
 * balances at once and leaves a server refusal to the message bus.
 */
#include "framework/kernel/data/UserController.h"

#include <algorithm>
#include <limits>

#include "framework/kernel/data/SessionEvents.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

// Lets the getter below return a reference even when there is no model.
const std::map<std::string, UserModel::SocialNetworkData> NO_NETWORKS;

// Keeps a balance within 0 and the largest int32_t; the argument is 64 bits wide so that the sum
// can be formed before it is cut.
int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void UserController::Describe(platform::serial::Fields<UserController>& f) {
  f.Base<MonoController<UserModel, UserView>>();
}

// Each service is optional: one that does not resolve leaves the member as it was, and the methods
// that need it check for null.
void UserController::Inject(platform::di::Container& container) {
  MonoController::Inject(container);
  if (auto bus = container.TryResolve<IMessageBusGlobalSubscriber>()) dispatcher = std::move(bus);
  if (auto prices = container.TryResolve<IPremiumPriceSource>()) _buildingSystem = std::move(prices);
  if (auto calls = container.TryResolve<IResourceConversionCall>()) _callFactory = std::move(calls);
  if (auto characters = container.TryResolve<ICharacterLevels>()) _characterWarehouse = std::move(characters);
}

// The base sets up the view first; a model already present on it is then shown straight away.
void UserController::Initialize() {
  MonoController::Initialize();
  if (UserView* view = View(); view && view->Model) Show(view->Model);
}

UserView* UserController::ProvideView() {
  if (UserView* view = MonoController::ProvideView()) return view;
  // No authored view: one of its own, on a child, so freeing it leaves the controller be.
  platform::SceneObject& child = Owner().GetEngine().CreateObject("UserView", &Owner().GetTransform());
  UserView& view = child.AddComponent<UserView>();
  // The new view must be registered before the base initialization runs again, so that the base
  // finds it. The qualified call skips this class's own Initialize and its showing of the model.
  InitialView.Reset(&view);
  MonoController::Initialize();
  return &view;
}

std::shared_ptr<UserModel> UserController::Model() const {
  UserView* view = View();
  return view ? view->Model : nullptr;
}

int32_t UserController::GetResourceAmount(const std::string& name) const {
  const std::shared_ptr<UserModel> model = Model();
  if (!model) return 0;
  auto found = model->resources.find(name);
  return found == model->resources.end() ? 0 : found->second.Value();
}

// Adds or, with a negative amount, subtracts, cutting the result to the valid range: 5 plus -8
// stores 0. A resource the model does not list is not created, and 0 is returned for it.
int32_t UserController::AddResourceAmount(const std::string& name, int32_t amount) {
  const std::shared_ptr<UserModel> model = Model();
  if (!model) return 0;
  auto found = model->resources.find(name);
  if (found == model->resources.end()) return 0;
  const int32_t value = Clamped(static_cast<int64_t>(found->second.Value()) + amount);
  found->second.SetValue(value);
  return value;
}

// Unlike the clamped addition, this takes the full amount or nothing: from 10, spending 4 leaves
// 6, while 11 or -1 is refused and the balance stays. A result of 0 can mean spent to the last
// unit, an unknown resource or no model.
int32_t UserController::SpendResource(const std::string& name, int32_t amount) {
  const std::shared_ptr<UserModel> model = Model();
  if (!model) return 0;
  auto found = model->resources.find(name);
  if (found == model->resources.end()) return 0;
  if (amount < 0 || amount > found->second.Value()) {
    platform::Log::Warning("#User# refused to spend " + std::to_string(amount) + " " + name + " of " +
                           std::to_string(found->second.Value()));
    return SPEND_REFUSED;
  }
  const int32_t value = found->second.Value() - amount;
  found->second.SetValue(value);
  return value;
}

// Buys an amount of one resource with another at the building system's price. At a cost of 7, a
// premium balance of 20 becomes 13 and the target grows by the amount. True means the request was
// sent and the local balances were changed, not that the server has agreed.
bool UserController::ConvertResourcesFromPremium(const std::string& premiumResource, const std::string& name,
                                                 int32_t amount) {
  const std::shared_ptr<UserModel> model = Model();
  if (!model || amount <= 0 || !model->resources.contains(premiumResource) || !model->resources.contains(name))
    return false;
  if (!_buildingSystem || !_callFactory) {
    platform::Log::Error("#User# no premium price or conversion call is bound: nothing converted");
    return false;
  }
  const int32_t cost = _buildingSystem->GetPremiumForResource(name, amount);
  const int32_t balance = GetResourceAmount(premiumResource);
  // A negative cost must stop here, since subtracting it below would add premium currency.
  if (cost < 0 || balance <= cost) return false;
  // The callback holds the bus weakly and does not capture the controller, so a late answer
  // neither keeps the bus alive nor touches a destroyed object.
  std::weak_ptr<IMessageBusGlobalSubscriber> bus = dispatcher;
  _callFactory->ConvertResource(
      name, amount, [] {},
      [bus](int32_t) {
        // The balances are not rolled back here; the synchronisation error is what reports that
        // they no longer match the server.
        if (auto messageBus = bus.lock()) messageBus->Notify(SyncErrorEvent(0));
      });
  AddResourceAmount(premiumResource, -cost);
  AddResourceAmount(name, amount);
  return true;
}

// Attaches the action to the named resource's value in the current model and keeps the connection
// under a new handle. A return of 0 means nothing was subscribed: no model, no action or an
// unknown resource.
UserController::LocalSubscription UserController::SubscribeLocal(const std::string& name,
                                                                  std::function<void(const int32_t&)> action) {
  const std::shared_ptr<UserModel> model = Model();
  if (!model || !action) return 0;
  auto found = model->resources.find(name);
  if (found == model->resources.end()) return 0;
  const LocalSubscription handle = _nextSubscription++;
  localSubscriptions.emplace_back(handle, platform::Connection());
  localSubscriptions.back().second = found->second.Subscribe(std::move(action));
  return handle;
}

UserController::LocalSubscription UserController::SubscribeElo(std::function<void(const int32_t&)> action) {
  const std::shared_ptr<UserModel> model = Model();
  if (!model || !action) return 0;
  const LocalSubscription handle = _nextSubscription++;
  localSubscriptions.emplace_back(handle, platform::Connection());
  localSubscriptions.back().second = model->elo.Subscribe(std::move(action));
  return handle;
}

// A handle with no entry changes nothing.
void UserController::UnSubscribeLocal(LocalSubscription handle) {
  std::erase_if(localSubscriptions, [handle](const auto& entry) { return entry.first == handle; });
}

void UserController::UnSubscribeLocalAll() {
  for (auto& entry : localSubscriptions) entry.second.Dispose();
  localSubscriptions.clear();
}

std::string UserController::GetIdUser() const {
  const auto model = Model();
  return model ? model->id_user : std::string();
}
std::string UserController::GetNick() const {
  const auto model = Model();
  return model ? model->nick.Value() : std::string();
}
int32_t UserController::GetElo() const {
  const auto model = Model();
  return model ? model->elo.Value() : 0;
}
std::string UserController::GetShieldUntil() const {
  const auto model = Model();
  return model ? model->shield_until : std::string();
}
std::string UserController::GetLastAttackRecieved() const {
  const auto model = Model();
  return model ? model->last_attack_recieved : std::string();
}
// The reference points into the model, not to a copy, so it must not be kept after the view lets
// go of that model.
const std::map<std::string, UserModel::SocialNetworkData>& UserController::GetSocialNetworkData() const {
  const auto model = Model();
  return model ? model->social_network_data : NO_NETWORKS;
}
// Null for a network the player has no entry for; otherwise the pointer has the same limited
// lifetime as the map it points into.
const UserModel::SocialNetworkData* UserController::GetSocialNetworkDataByName(const std::string& network) const {
  const auto& networks = GetSocialNetworkData();
  auto found = networks.find(network);
  return found == networks.end() ? nullptr : &found->second;
}

// The player's level is that of a character whose id is the prefix followed by the user id. The
// result is -1 when the model, the character service or that character's level is absent.
int32_t UserController::GetUserCurrentLevel() const {
  const auto model = Model();
  if (!model || !_characterWarehouse) return -1;
  return _characterWarehouse->CharacterLevel(MAIN_PLAYER_PREFIX + model->id_user).value_or(-1);
}

}  // namespace framework
