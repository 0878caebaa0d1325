/*
 * Checks which identifier GetIDFA and GetIDFV return while the advertising client is scripted to
 * refuse, fail, stay silent and finally answer.
 */
#include "framework/server/purchases/InAppSystem.h"

#include <gtest/gtest.h>

#include "platform/sdk/adid/AdvertisingIdClient.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

TEST(InAppSystemTest, TheAdvertisingIdOrTheDeviceModelWhenTrackingIsLimitedOrTheLookupFails) {
  using platform::sdk::Behaviour;
  auto& client = platform::sdk::AdvertisingIdClient::Shared();
  client.Reset();
  platform::Application::SetDeviceModel("Pixel Test");
  client.SetId("38400000-8cf0-11bd-b23e-10b96e40000d");
  // One scripted behaviour is used per lookup, in order, so the first three calls fall back to the
  // device model and the fourth gets the id.
  client.behaviour.Then(Behaviour::Refuse("limited"));
  client.behaviour.Then(Behaviour::Fail());
  client.behaviour.Then(Behaviour::Never());
  EXPECT_EQ(InAppSystem::GetIDFA(), "Pixel Test");
  EXPECT_EQ(InAppSystem::GetIDFA(), "Pixel Test");
  EXPECT_EQ(InAppSystem::GetIDFA(), "Pixel Test");
  EXPECT_EQ(InAppSystem::GetIDFA(), "38400000-8cf0-11bd-b23e-10b96e40000d");
  // An empty id gives neither the id nor the model but a 36-character UUID text.
  client.SetId("");
  client.Reset();
  EXPECT_EQ(InAppSystem::GetIDFA().size(), 36u) << "a fresh UUID";

  platform::Application::SetDeviceUniqueIdentifier("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(InAppSystem::GetIDFV(), "0123456789abcdef0123456789abcdef");
  platform::Application::ResetToDefaults();
  client.Reset();
}

}  // namespace
}  // namespace framework
