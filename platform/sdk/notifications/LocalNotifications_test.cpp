/*
 * Checks that saved reminders outlast a restart even when their file holds entries that do not
 * read, or is no list at all. Each test plants a file, reads it through Scheduled and restarts to
 * see what was written back. The facility is shared by the whole process, so the fixture resets it
 * at both ends and points the data path at a temporary folder.
 */
#include "platform/sdk/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include "platform/system/Application.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform::sdk {
namespace {

class LocalNotificationsTest : public ::testing::Test {
 protected:
  LocalNotificationsTest() {
    // The path is set before the reset, so what the facility reads afterwards comes from the
    // temporary folder.
    Application::SetPersistentDataPath(_folder.Path());
    device.Reset();
  }
  ~LocalNotificationsTest() override {
    device.Reset();
    Application::ResetToDefaults();
  }
  std::filesystem::path File() const { return _folder / LocalNotificationFacility::FILE_NAME; }
  // A new start: the file is read again.
  void Restart() { device.Reset(); }

  testing::TempFolder _folder;
  LocalNotificationFacility& device = LocalNotificationFacility::Shared();
};

// An entry with a member of the wrong type or out of range stopped every later reminder;
// now it alone is dropped, the file as it was is kept aside, and the others stay.
TEST_F(LocalNotificationsTest, AnEntryThatDoesNotReadIsDroppedAndTheFileKeptAside) {
  // Three of the four entries are bad: an id that is a string, a badge above the 32-bit limit of
  // 2147483647, and a bare 7. Only id 3 can stay.
  const std::string planted =
      R"([{"id": "x"}, {"id": 2, "title": "big", "badge": 3000000000}, {"id": 3, "title": "kept", "deliveryTime": 100, "badge": 4}, 7])";
  testing::WriteText(File(), planted);

  testing::LogCapture log;
  ASSERT_EQ(device.Scheduled().size(), 1u);
  EXPECT_EQ(device.Scheduled()[0].Title, "kept");
  EXPECT_EQ(device.Scheduled()[0].BadgeNumber, 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, File().string())) << log.Dump();
  EXPECT_TRUE(log.Contains("entry 0: id: expected number")) << log.Dump();
  EXPECT_TRUE(log.Contains("entry 1: badge: number 3000000000 out of range")) << log.Dump();
  const auto aside = _folder / (std::string(LocalNotificationFacility::FILE_NAME) + ".unreadable");
  EXPECT_EQ(testing::ReadText(aside), planted);
  Restart();
  EXPECT_EQ(device.Scheduled().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(aside.string() + "-1")) << "kept once, not at every start";

  GameNotification next;
  next.Id = 9;
  next.Title = "new";
  device.Schedule(next);
  Restart();
  ASSERT_EQ(device.Scheduled().size(), 2u);
  EXPECT_EQ(device.Scheduled()[1].Title, "new");
  EXPECT_EQ(testing::ReadText(aside), planted) << "the kept file stays as it was";
}

TEST_F(LocalNotificationsTest, AFileThatIsNoListIsKeptAsideAndReplaced) {
  // An object and a bare string parse but are no list; the list cut short does not parse at all.
  for (const char* planted : {"{\"id\": 1}", "[{", "\"x\""}) {
    SCOPED_TRACE(planted);
    // Emptied in each round, so a copy kept by the round before cannot pass for this one's.
    std::filesystem::remove_all(_folder.Path());
    std::filesystem::create_directories(_folder.Path());
    testing::WriteText(File(), planted);
    Restart();
    testing::LogCapture log;
    EXPECT_TRUE(device.Scheduled().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string())) << log.Dump();
    GameNotification n;
    n.Id = 1;
    device.Schedule(n);
    Restart();
    EXPECT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(testing::ReadText(_folder / "notifications.bin.unreadable"), planted);
  }
}

}  // namespace
}  // namespace platform::sdk
