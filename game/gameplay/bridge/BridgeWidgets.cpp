/*
 * Reads the welcome text a single time, in OnStart, so Inject has to run first and a later server
 * value does not reach the label.
 */
#include "game/gameplay/bridge/BridgeWidgets.h"

#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace game {

void SetWelcomeMsg::Inject(platform::di::Container& container) {
  _gameDynamicModel = container.TryResolve<framework::IGameDynamicModel>();
}

void SetWelcomeMsg::OnStart() {
  platform::ui::Text* label = _label.Get();
  if (!label) return;
  const framework::GameVariableModel* variable =
      _gameDynamicModel ? _gameDynamicModel->GetGameVariable(WELCOME_MSG_VARIABLE) : nullptr;
  // A variable that exists but cannot be read as text, such as one of type "long", also gives the
  // notice.
  label->SetText(variable ? variable->GetAsString(NO_WELCOME_MSG) : NO_WELCOME_MSG);
}

void AdvertisingTrackingService::OnCreated() { Owner().GetEngine().DontDestroyOnLoad(Owner()); }

void NativeReviewRequest::RequestReview(const std::string&, const std::string&, const std::string&) {}

}  // namespace game
