/*
 * Follows one id through restarts, a damaged file and a change of device. Reset plays the restart
 * by dropping the id from memory, and a second temporary folder plays the other device. The client
 * is shared by the process, so the test puts the path and the client back at its end.
 */
#include "platform/sdk/adid/AdvertisingIdClient.h"

#include <gtest/gtest.h>

#include "platform/system/Application.h"
#include "platform/system/PersistentFiles.h"
#include "platform/system/TempFolder.h"

namespace platform::sdk {
namespace {

TEST(AdvertisingId, TheIdIsKeptWithTheInstallAndAnUnreadableOneIsReplaced) {
  testing::TempFolder install;
  Application::SetPersistentDataPath(install.Path());
  AdvertisingIdClient& client = AdvertisingIdClient::Shared();
  client.Reset();
  const std::string first = client.GetAdvertisingIdInfo().id;
  ASSERT_EQ(first.size(), 36u);
  client.Reset();  // as a new process on the same device
  EXPECT_EQ(client.GetAdvertisingIdInfo().id, first);

  const PersistentFiles files(install.Path());
  ASSERT_TRUE(files.WriteAllText(AdvertisingIdClient::ID_FILE, "not an id\n"));
  client.Reset();
  const std::string replaced = client.Id();
  EXPECT_EQ(replaced.size(), 36u);
  EXPECT_NE(replaced, first);
  EXPECT_EQ(files.ReadAllText(AdvertisingIdClient::ID_FILE), replaced + "\n");

  testing::TempFolder otherDevice;
  Application::SetPersistentDataPath(otherDevice.Path());
  // The new path alone changes nothing, as the id in memory is used first; Reset makes the client
  // look in the new folder.
  client.Reset();
  EXPECT_NE(client.Id(), replaced);
  Application::ResetToDefaults();
  client.Reset();
}

}  // namespace
}  // namespace platform::sdk
