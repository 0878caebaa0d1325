#pragma once
// Small components of the bridge: the welcome label fed by the server, the advertising
// tracking holder and the native review request.
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/ui/Text.h"

namespace game {

// When it starts, its label shows the server variable "welcome_msg", or a notice when the
// server sent none.
class SetWelcomeMsg : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* WELCOME_MSG_VARIABLE = "welcome_msg";
  static constexpr const char* NO_WELCOME_MSG = "No welcome message deteceted!";

  std::shared_ptr<framework::IGameDynamicModel> _gameDynamicModel;  // injected
  platform::Ref<platform::ui::Text> _label;

  static void Describe(platform::serial::Fields<SetWelcomeMsg>& f) { f("_label", &SetWelcomeMsg::_label); }
  void Inject(platform::di::Container& container) override;

 protected:
  void OnStart() override;
};

// Keeps its object across scene loads; there is no advertising id to track on this platform.
class AdvertisingTrackingService : public platform::Component {
 protected:
  void OnCreated() override;
};

// There is no native review dialog on this platform: the request does nothing.
class NativeReviewRequest : public platform::Component {
 public:
  void RequestReview(const std::string& title, const std::string& message, const std::string& iTunesAppId);
};

}  // namespace game
