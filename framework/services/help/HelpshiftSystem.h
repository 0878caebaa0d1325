#pragma once
// The help system over the support chat: HelpshiftProvider installs the SDK with the app's
// ids, logs the player in, hands it the push token and its own push messages, and opens
// its screens; HelpshiftSystem forwards to the bound provider.
//
// The login claims no identity: the SDK takes a user id without proof, and the player's
// id is the game's login credential, so the player is logged in anonymously until the game
// server can issue a verification token for the chat.
#include <memory>
#include <string>

#include "framework/services/help/HelpshiftSettings.h"
#include "framework/services/help/IHelpProviderService.h"
#include "framework/services/help/IHelpSystem.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"

namespace platform::sdk {
class PushMessaging;
class SupportChatSdk;
struct PushMessage;
}  // namespace platform::sdk

namespace platform::di {
class Container;
}

namespace framework {

class UserModel;

class HelpshiftProvider : public IHelpProviderService, public platform::di::IInjectable {
 public:
  HelpshiftProvider();
  void Inject(platform::di::Container& container) override;

  void ShowConversation() override;
  void ShowFAQS() override { ShowFAQS(""); }
  // An empty section shows every question.
  void ShowFAQS(const std::string& section);

  void ConfigureUser();
  const HelpshiftSettings& Settings() const { return _settings; }

 private:
  void Initialize(std::shared_ptr<UserModel> user, platform::sdk::PushMessaging& push);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::sdk::PushMessage& message);

  std::shared_ptr<UserModel> _userModel;
  platform::sdk::SupportChatSdk* _helpshiftSdk;
  HelpshiftSettings _settings;
  platform::Connection _onToken;
  platform::Connection _onMessage;
  platform::Connection _onSdkEvent;
};

class HelpshiftSystem : public IHelpSystem, public platform::di::IInjectable {
 public:
  void Inject(platform::di::Container& container) override;
  void ShowConversation() override;
  void ShowFAQS() override;

 private:
  std::shared_ptr<IHelpProviderService> _provider;
};

class HelpshiftCoreInstaller {
 public:
  // Binds the provider and the help system as single instances; a container that has
  // them keeps its own.
  static void Install(platform::di::Container& container);
};

}  // namespace framework
