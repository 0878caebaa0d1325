/*
 * Runs one set of expectations against the memory store and the file store, then tests the
 * process-wide entry point separately. The parameter picks the store. Tests write through Store()
 * and read through Reloaded(), which for the file store means a save followed by a new object
 * built from the same file.
 */
#include "platform/system/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/system/FilePreferences.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

// The same behaviour is asked of both stores; the file store is also checked after a
// save and a reload, so a value that only looks right in memory is caught.
class PreferencesContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (UsesFile()) _store = std::make_unique<FilePreferences>(_folder / "prefs.json");
    else _store = std::make_unique<MemoryPreferences>();
  }
  bool UsesFile() const { return GetParam(); }
  IPreferences& Store() { return *_store; }
  // Reloads the file store from disk; the memory store stays as it is.
  IPreferences& Reloaded() {
    if (UsesFile()) {
      // Saving comes first, as the new object knows only what is on disk. The assignment then
      // destroys the old store, so references taken earlier from Store() or Reloaded() are dead
      // for the file case; the tests take a new one each time.
      EXPECT_TRUE(_store->Save());
      _store = std::make_unique<FilePreferences>(_folder / "prefs.json");
    }
    return *_store;
  }

 private:
  // Declared before _store so that it is destroyed after it, and the folder outlives the store
  // that uses it.
  testing::TempFolder _folder;
  std::unique_ptr<IPreferences> _store;
};

TEST_P(PreferencesContract, TypedValuesDefaultsAndDeletion) {
  auto& p = Store();
  EXPECT_EQ(p.GetString("name"), "");
  EXPECT_EQ(p.GetInt("level"), 0);
  EXPECT_EQ(p.GetFloat("volume"), 0.0f);
  EXPECT_EQ(p.GetString("name", "anon"), "anon");
  EXPECT_EQ(p.GetInt("level", -3), -3);
  EXPECT_EQ(p.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_FALSE(p.HasKey("name"));

  // Quotes, a line break and a two-byte UTF-8 character must all survive being written to a file
  // and read back.
  p.SetString("name", "Ann \"the\" Snake\n\xc3\xa9");
  // The two ends of the 32-bit range would show a value that was narrowed or rounded on its way
  // through the file.
  p.SetInt("level", std::numeric_limits<std::int32_t>::min());
  p.SetInt("best", std::numeric_limits<std::int32_t>::max());
  p.SetFloat("volume", 0.1f);
  p.SetFloat("whole", 3.0f);  // integral, yet must come back a float
  p.SetString("", "empty key");

  auto& r = Reloaded();
  EXPECT_EQ(r.GetString("name"), "Ann \"the\" Snake\n\xc3\xa9");
  EXPECT_EQ(r.GetInt("level"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.GetInt("best"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(r.GetFloat("volume"), 0.1f);
  EXPECT_EQ(r.GetFloat("whole"), 3.0f);
  // The stored 3.0 must still count as a float after the reload, so asking for an integer gives
  // the default.
  EXPECT_EQ(r.GetInt("whole", -1), -1);
  EXPECT_EQ(r.GetString(""), "empty key");
  EXPECT_TRUE(r.HasKey("name"));

  r.DeleteKey("name");
  // Deleting a key that does not exist must do nothing.
  r.DeleteKey("never-there");
  auto& afterDelete = Reloaded();
  EXPECT_FALSE(afterDelete.HasKey("name"));
  EXPECT_TRUE(afterDelete.HasKey("level"));

  afterDelete.DeleteAll();
  auto& empty = Reloaded();
  for (auto key : {"level", "best", "volume", "whole", ""}) EXPECT_FALSE(empty.HasKey(key)) << key;
}

TEST_P(PreferencesContract, AnotherTypeAnswersTheDefault) {
  auto& p = Store();
  p.SetString("s", "12");
  p.SetInt("i", 12);
  p.SetFloat("f", 12.0f);
  auto& r = Reloaded();
  // No getter converts: the text "12" is not parsed, and the integer 12 is not widened to 12.0.
  // The defaults differ from the stored values, so a conversion would show.
  EXPECT_EQ(r.GetInt("s", -1), -1);
  EXPECT_EQ(r.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(r.GetString("i", "d"), "d");
  EXPECT_EQ(r.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(r.GetString("f", "d"), "d");
  EXPECT_EQ(r.GetInt("f", -1), -1);

  // Setting another type replaces the value and its type.
  r.SetString("i", "now text");
  auto& again = Reloaded();
  EXPECT_EQ(again.GetString("i"), "now text");
  EXPECT_EQ(again.GetInt("i", -1), -1);
}

TEST_P(PreferencesContract, NonFiniteFloatIsRefusedAndLogged) {
  testing::LogCapture log;
  auto& p = Store();
  p.SetFloat("f", 1.5f);
  // The refused NaN must leave 1.5 in place, while "g", which had no earlier value, must not come
  // into being.
  p.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  p.SetFloat("g", std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
  auto& r = Reloaded();
  EXPECT_EQ(r.GetFloat("f"), 1.5f);
  EXPECT_FALSE(r.HasKey("g"));
}

// false runs the memory store and true the file store; the lambda puts that into the test names.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContract, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "File" : "Memory"; });

TEST(Preferences, CurrentIsAMemoryStoreUntilReplaced) {
  // Holding this pointer keeps the first store alive while it is replaced, so the last line can
  // put it back. The slot belongs to the process, and later tests would otherwise see the
  // replacement.
  auto original = Preferences::CurrentShared();
  ASSERT_NE(dynamic_cast<MemoryPreferences*>(&Preferences::Current()), nullptr);

  auto replacement = std::make_shared<MemoryPreferences>();
  Preferences::SetCurrent(replacement);
  Preferences::Current().SetInt("x", 4);
  // Reads through the test's own pointer, which shows that Current() wrote to this very object.
  EXPECT_EQ(replacement->GetInt("x"), 4);

  EXPECT_THROW(Preferences::SetCurrent(nullptr), MisuseError);
  // The null store is rejected before anything is assigned, so the replacement is still current.
  EXPECT_EQ(&Preferences::Current(), replacement.get());
  Preferences::SetCurrent(original);
}

}  // namespace
}  // namespace platform
