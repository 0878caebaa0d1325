/*
 * Lets tests observe analytics without sending and keeps their stored data apart. DataTest swaps
 * process-wide settings in its constructor and replaces them again in its destructor, so what one
 * test stores does not reach the next.
 */
#pragma once
// Test support of the game-data library: a recording analytics facade, fresh preferences
// and a fresh persistent data folder per test, and the login-reply fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "platform/engine/Resources.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace framework::testing {

// Shares ownership of the events passed to SendEvent, so they stay readable after the sender drops
// them. User ids and events sent through SendEventToAppsflyer are accepted but not recorded.
class RecordingAnalytics : public IAnalyticsProvider {
 public:
  bool SendEvent(std::shared_ptr<const IEvent> event) override {
    events.push_back(std::move(event));
    return true;
  }
  void Initialize(const std::string& country, const std::string& continent) override {
    // Joined into one text for easy comparison: "ES" and "--" become "ES/--".
    initialized.push_back(country + "/" + continent);
  }
  void Resume() override { ++resumed; }
  void SetUserId(const std::string&) override {}
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return true; }

  std::vector<std::shared_ptr<const IEvent>> events;
  std::vector<std::string> initialized;
  int resumed = 0;
};

class DataTest : public ::testing::Test {
 protected:
  DataTest() {
    platform::Preferences::SetCurrent(prefs);
    platform::Application::SetPersistentDataPath(dataFolder.Path());
  }
  ~DataTest() override {
    // This body runs before the members are destroyed, so the data path no longer names dataFolder
    // when that goes away. The resource root is also set back, in case a test moved it.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::Application::SetPersistentDataPath({});
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  }

  // The text of tests/data/<name>.
  static std::string Fixture(const std::string& name) {
    return platform::testing::ReadText(std::filesystem::path(SNAKE_TEST_ASSETS) / ".." / "tests" / "data" / name);
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  platform::testing::TempFolder dataFolder;
  platform::testing::LogCapture log;
};

}  // namespace framework::testing
