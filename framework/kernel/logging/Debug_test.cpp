/*
 * Checks the logging facade against a capture of the engine log. The public calls must leave the
 * capture empty, the switch must silence even direct platform::Log lines, and the private
 * forwarders must arrive with the right level and text. DebugInternals, a friend of Debug, opens
 * the way to those forwarders. Chop is tested apart, from a table and without the engine fixture.
 */
#include "framework/kernel/logging/Debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/system/Application.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {

// Reaches the private forwarders, which nothing in the system calls.
struct DebugInternals {
  // Mixes calls with and without a sender. The assert forwarder has an empty body, so these seven
  // calls produce six lines.
  static void Forward(const platform::Object* sender) {
    Debug::InternalLog("info");
    Debug::InternalLogWarning("warning", sender);
    Debug::InternalLogError("error");
    Debug::InternalLogException(std::runtime_error("thrown"), sender);
    Debug::InternalLogFormat("{0} said {0}", sender);
    Debug::InternalLogErrorFormat("no {0} argument");
    Debug::InternalLogAssert("nothing");
  }
};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DebugTest : public platform::testing::EngineTest {};

TEST_F(DebugTest, PublicLogCallsPrintNothing) {
  // The sender is made before the capture, so lines logged while creating it do not count.
  platform::Component& sender = Make("Sender").AddComponent<platform::testing::Recorder>(journal, "s");
  platform::testing::LogCapture log;
  Debug::Log("text");
  Debug::Log(42, &sender);
  Debug::Log(std::string("owned"), nullptr);
  Debug::LogWarning(3.5f);
  Debug::LogWarning("w", &sender);
  Debug::LogError("e");
  Debug::LogError("e", &sender.Owner());
  Debug::LogFormat("{0}");
  Debug::LogFormat("{0}", &sender);
  Debug::LogWarningFormat("w");
  Debug::LogWarningFormat("w", &sender);
  Debug::LogErrorFormat("e");
  Debug::LogErrorFormat("e", &sender);
  Debug::LogException(std::runtime_error("boom"));
  Debug::LogException(std::logic_error("boom"), &sender);
  Debug::Assert("a");
  Debug::Assert("a", &sender);
  Debug::AssertFormat("a");
  Debug::AssertFormat("a", &sender);
  Debug::Break();
  Debug::DrawRay({0, 0, 0}, {0, 1, 0});
  Debug::DrawRay({0, 0, 0}, {0, 1, 0}, platform::Color::Black(), 2.0f);
  Debug::DrawLine({0, 0, 0}, {1, 0, 0}, platform::Color::White(), 5.0f);
  EXPECT_THAT(log.Lines(), IsEmpty());
  // The counter-check: a direct line does arrive, so the empty result above is not due to a
  // capture that hears nothing.
  platform::Log::Info("#Tasks# the framework's own lines still print");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DebugTest, TheSwitchTurnsTheWholeEngineLogOffAndOn) {
  platform::testing::LogCapture log;
  Debug::DisableLogs();
  platform::Log::Info("#Kernel# dropped");
  EXPECT_FALSE(platform::Log::Enabled());
  // The switch holds for the whole process, so it has to be turned on again here or later tests
  // would run with a silent log.
  Debug::EnableLogs();
  platform::Log::Info("#Kernel# kept");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(Debug::isDebugBuild(), platform::Application::IsDebugBuild());
}

TEST_F(DebugTest, TheForwardersReachTheEngineLog) {
  platform::Component& sender = Make("Sender").AddComponent<platform::testing::Recorder>(journal, "s");
  platform::testing::LogCapture log;
  DebugInternals::Forward(&sender);
  std::vector<std::string> lines;
  // The level is put in front of the text, so one comparison covers both, for instance that an
  // exception is logged as an error.
  for (const auto& line : log.Lines()) lines.push_back(std::string(platform::ToString(line.level)) + " " + line.text);
  EXPECT_THAT(lines, ElementsAre("info info", "warning warning", "error error", "error thrown",
                                 "info Sender said Sender", "error no {0} argument"));
}

TEST(DebugChop, CutsIntoPiecesOfLengthWithTheRestLast) {
  // Each row is a text, a piece length and the expected pieces: a remainder, an empty text, an
  // exact fit, a length beyond the text, single characters and multi-byte ones. In the last row
  // the cut falls after byte 3 of 8, which is two characters.
  struct Case {
    const char* text;
    int32_t length;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"0123456789", 4, {"0123", "4567", "89"}},
      {"", 4, {}},
      {"abcdef", 3, {"abc", "def"}},
      {"abc", 10, {"abc"}},
      {"ab", 1, {"a", "b"}},
      {"\xC3\xA9t\xC3\xA9\xE2\x82\xAC", 2, {"\xC3\xA9t", "\xC3\xA9\xE2\x82\xAC"}},  // "été€": characters, not bytes
  };
  for (const Case& c : cases) {
    // Names the text of the failing row, as the check is the same line for each of them.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Debug::Chop(c.text, c.length), c.pieces);
  }
  EXPECT_THROW(Debug::Chop("abc", 0), platform::MisuseError);
  EXPECT_THROW(Debug::Chop("abc", -1), platform::MisuseError);
}

}  // namespace
}  // namespace framework
