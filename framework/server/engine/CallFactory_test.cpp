/*
 * Checks that calls are created through the creators registered by the container, and which
 * creator wins when a type gets a second one. The log tells a loud replacement from a quiet one.
 * The last test covers the clock bound by the same installer.
 */
#include "framework/server/engine/CallFactory.h"

#include <gtest/gtest.h>

#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

// Serves both as a type nobody registered and as the replacement for CallEcho.
class LoudEcho : public CallEcho {
 protected:
  void OnInject() override {
    // Run first to keep the "echo" command; only the parameter is added on top.
    CallEcho::OnInject();
    AddParameter("voice", "LOUD");
  }
};

class ServerCallFactory : public testing::ServerFixture {
 protected:
  ServerCallFactory() { startServer = false; }
};

TEST_F(ServerCallFactory, CreatesWiredCallsAndLogsWhatItCannotCreate) {
  auto echo = Create<CallEcho>();
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(echo->command, "echo");
  EXPECT_EQ(echo->errorCode, -1);
  EXPECT_NE(echo, Create<CallEcho>());  // a fresh object each time
  // Lookup is by exact type, so the creator of its base class CallEcho does not answer for it.
  EXPECT_EQ(Create<LoudEcho>(), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "CallFactory::Create doesn't contains definition for "));
  EXPECT_TRUE(log.Contains("LoudEcho"));
}

TEST_F(ServerCallFactory, ASecondCreatorWinsLoudlyAndAnOverwriteQuietly) {
  Build();
  // Drops the lines logged by Build(), so the checks see only the bindings made here.
  log.Clear();
  Container().Bind<CallEcho::Factory>().WithId("again").AsSingle().NonLazy();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Overwriting call: CallFactory already contains "));
  log.Clear();
  Container().Bind<CallFactoryOverwrite<CallEcho, LoudEcho>>().AsSingle().NonLazy();
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
  auto echo = Create<CallEcho>();
  ASSERT_NE(dynamic_cast<LoudEcho*>(echo.get()), nullptr);
  EXPECT_EQ(echo->callParameters["voice"], "LOUD");
}

TEST_F(ServerCallFactory, TheInstallerBindsOneServerClockForSixtyFourAndThirtyTwoBitReaders) {
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(1'700'000'000));
  auto clock = Container().Resolve<ServerTimeController>();
  // Differs from the wall clock by 50,000,000 seconds, so the time read below can only come from
  // the reference.
  clock->SetReferenceTime(1'750'000'000);
  EXPECT_EQ(Container().Resolve<ITimeProvider>()->Time(), 1'750'000'000);
  EXPECT_EQ(Container().Resolve<ITimeProvider>(), Container().Resolve<ITimeProvider>());
}

}  // namespace
}  // namespace framework
