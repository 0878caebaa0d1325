/*
 * Connects the game's help to the support-chat SDK and to push messages. On injection the provider
 * loads its settings, listens to the SDK, installs it and logs in, then subscribes to push tokens
 * and messages. Opening a screen repeats the install and login first, so it does not depend on
 * earlier SDK state. HelpshiftSystem only passes requests on to whichever provider the container
 * holds.
 */
#include "framework/services/help/HelpshiftSystem.h"

#include <exception>

#include "framework/kernel/data/UserModel.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/sdk/supportchat/SupportChatSdk.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"

namespace framework {

// The SDK is a shared object that the provider points to but does not own.
HelpshiftProvider::HelpshiftProvider() : _helpshiftSdk(&platform::sdk::SupportChatSdk::Shared()) {}

void HelpshiftProvider::Inject(platform::di::Container& container) {
  Initialize(container.TryResolve<UserModel>(), platform::sdk::PushMessaging::Shared());
}

// The order matters: settings come before ConfigureUser, which reads them, and the SDK listener
// comes before the install so that events raised during it are logged. Push comes last because
// subscribing can deliver a token at once, and that token should reach an SDK already installed
// and logged in.
void HelpshiftProvider::Initialize(std::shared_ptr<UserModel> user, platform::sdk::PushMessaging& push) {
  _userModel = std::move(user);
  // Copied by value, so the provider keeps its settings independently of the loaded asset. With
  // the defaults, the ids and the domain are empty.
  if (auto settings = platform::Resources::Load<HelpshiftSettings>(HelpshiftSettings::PATH)) _settings = *settings;
  else platform::Log::Error(std::string("#helpshift# ") + HelpshiftSettings::PATH + " does not load; the defaults are used");
  _onSdkEvent = _helpshiftSdk->AddListener([](platform::sdk::SupportChatSdk::Event event, const std::string& detail) {
    using Event = platform::sdk::SupportChatSdk::Event;
    switch (event) {
      case Event::SessionBegan: platform::Log::Info("#helpshift# session began with message: " + detail); break;
      case Event::SessionEnded: platform::Log::Info("#helpshift# session ended with message: " + detail); break;
      case Event::ConversationEnded: platform::Log::Info("#helpshift# conversation ended"); break;
      case Event::UnreadMessagesCount: platform::Log::Info("#helpshift# unread messages count: " + detail); break;
      case Event::ConversationActive: platform::Log::Info("#helpshift# convesation active with status: " + detail); break;
    }
  });
  ConfigureUser();
  // A failure to subscribe costs only the push link and is logged; the screens can still be
  // opened. If the token subscription throws, the message subscription is not attempted.
  try {
    _onToken = push.AddTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
    _onMessage = push.AddMessageReceived([this](const platform::sdk::PushMessage& m) { OnMessageReceived(m); });
  } catch (const std::exception& e) {
    platform::Log::Warning(std::string("#helpshift# push messages do not reach the support chat: ") + e.what());
  }
}

void HelpshiftProvider::ConfigureUser() {
  _helpshiftSdk->Install(_settings._appIdAndroid, _settings._domainName,
                         _settings.MapInstallConfig(platform::Application::IsDebugBuild()));
  _helpshiftSdk->Login(platform::serial::Json::object());
  const std::string token = platform::Preferences::Current().GetString("last_token", "");
  // An absent preference reads as empty and registers nothing.
  if (!token.empty()) _helpshiftSdk->RegisterPushToken(token);
}

void HelpshiftProvider::ShowConversation() {
  ConfigureUser();
  _helpshiftSdk->ShowConversation(_settings.MapApiConfig());
}

void HelpshiftProvider::ShowFAQS(const std::string& section) {
  ConfigureUser();
  if (section.empty()) _helpshiftSdk->ShowFAQs(_settings.MapApiConfig());
  else _helpshiftSdk->ShowFAQSection(section, _settings.MapApiConfig());
}

void HelpshiftProvider::OnTokenReceived(const std::string& token) { _helpshiftSdk->RegisterPushToken(token); }

// Hands over the whole data map only when origin is exactly "helpshift"; a message without that
// key, or with another value, is ignored here.
void HelpshiftProvider::OnMessageReceived(const platform::sdk::PushMessage& message) {
  const auto origin = message.Data.find("origin");
  if (origin == message.Data.end() || origin->second != "helpshift") return;
  platform::serial::Json data = platform::serial::Json::object();
  for (const auto& [key, value] : message.Data) data[key] = value;
  _helpshiftSdk->HandlePush(data);
}

void HelpshiftSystem::Inject(platform::di::Container& container) { _provider = container.TryResolve<IHelpProviderService>(); }

// Without a bound provider the request does nothing.
void HelpshiftSystem::ShowConversation() {
  if (_provider) _provider->ShowConversation();
}

void HelpshiftSystem::ShowFAQS() {
  if (_provider) _provider->ShowFAQS();
}

// Each binding is checked separately, so a host that bound its own provider beforehand still gets
// HelpshiftSystem on top of it.
void HelpshiftCoreInstaller::Install(platform::di::Container& container) {
  if (!container.HasBinding<IHelpProviderService>()) container.Bind<IHelpProviderService>().To<HelpshiftProvider>().AsSingle();
  if (!container.HasBinding<IHelpSystem>()) container.Bind<IHelpSystem>().To<HelpshiftSystem>().AsSingle();
}

}  // namespace framework
