/*
 * Tests the error module at two levels. The ErrorHandlerTest cases drive a handler directly, with
 * reporters that record and a clock that is a local variable, so roads and times are exact. The
 * ErrorCaptureTest cases write real log lines with the module installed in the server fixture,
 * then look at the requests the server got or at the telemetry queue. In those, Manager() builds
 * everything on its first call, so whatever the installers depend on has to be set before it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/server/testing/ServerFixture.h"
#include "framework/services/errors/ErrorCaptureManager.h"
#include "framework/services/errors/ErrorHandler.h"
#include "framework/services/errors/ErrorModuleInstaller.h"
#include "framework/services/errors/ErrorReporters.h"
#include "framework/services/errors/ErrorTasks.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/CrashRecorder.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"

namespace framework {
namespace {

using platform::LogType;

// The road names the reporter that was called. The defaulted comparison lets a test check a whole
// list at once, order included.
struct Report {
  std::string road, message, stackTrace, type;
  bool operator==(const Report&) const = default;
};

// Both ports declare the same ReportError, so one override serves both and a single instance can
// stand on either road. It writes through a reference, so the vector has to outlive it.
class RecordingReporter : public IAnonymousErrorReporter, public IAuthenticatedErrorReporter {
 public:
  explicit RecordingReporter(std::vector<Report>& into, std::string road) : _into(into), _road(std::move(road)) {}
  void ReportError(const std::string& m, const std::string& s, const std::string& t) override {
    _into.push_back({_road, m, s, t});
  }

 private:
  std::vector<Report>& _into;
  std::string _road;
};

TEST(ErrorHandlerTest, KeepsErrorsAndExceptionsAndChoosesTheRoadByIdentification) {
  platform::testing::LogCapture log;
  std::vector<Report> reports;
  double now = 0;
  ErrorHandler handler(std::make_shared<RecordingReporter>(reports, "anonymous"),
                       std::make_shared<RecordingReporter>(reports, "identified"));
  handler.SetClock([&] { return now; });
  // Assert is dropped like warnings and plain lines; it does not count as an error here.
  for (LogType ignored : {LogType::Warning, LogType::Log, LogType::Assert}) handler.HandleLog("no", "", ignored);
  handler.HandleLog("e", "at e", LogType::Error);
  handler.HandleLog("x", "at x", LogType::Exception);
  handler.SendTrace("t");
  handler.SetUserAsIdentified();
  EXPECT_TRUE(handler.IsUserIdentified());
  // A new text is needed: the clock stands at 0 and both roads share the memory of entries, so a
  // second "e" would be held back.
  handler.HandleLog("e2", "", LogType::Error);
  handler.SetUserAsAnonymous();
  EXPECT_EQ(reports, (std::vector<Report>{{"anonymous", "e", "at e", "Error"},
                                          {"anonymous", "x", "at x", "Exception"},
                                          {"anonymous", "t", "", "trace"},
                                          {"identified", "e2", "", "Error"}}));
  EXPECT_TRUE(log.Contains("ErrorModule: User is now identified."));
  EXPECT_TRUE(log.Contains("ErrorModule: User is now anonymous."));
}

TEST(ErrorHandlerTest, AnEntryRepeatedWithinAMinuteIsCountedAndNamedWithTheNextReport) {
  std::vector<Report> reports;
  double now = 100;
  auto reporter = std::make_shared<RecordingReporter>(reports, "anonymous");
  ErrorHandler handler(reporter, reporter);
  handler.SetClock([&] { return now; });
  handler.HandleLog("storm", "", LogType::Error);
  // The first report went out at 100; these five come at 110 to 150, all within its window, and
  // are only counted.
  for (int i = 0; i < 5; ++i) {
    now += 10;
    handler.HandleLog("storm", "", LogType::Error);
  }
  handler.HandleLog("storm", "", LogType::Exception);  // another type is another entry
  // Exactly 60 seconds after the first report, which is already outside the window. The entry goes
  // out with its five repeats named, and a new window starts at 160.
  now = 160;
  handler.HandleLog("storm", "", LogType::Error);
  // Held back by the window that began at 160. It makes the total six, as RepeatsHeldBack goes on
  // counting when an entry's own count starts again from zero.
  now = 161;
  handler.HandleLog("storm", "", LogType::Error);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].message, "storm");
  EXPECT_EQ(reports[1].type, "Exception");
  EXPECT_EQ(reports[2].message, "storm (repeated 5 times in the minute before)");
  EXPECT_EQ(handler.RepeatsHeldBack(), 6);
}

// An observer of calls that logs an error when a call ends: the kind of line a failed
// report used to turn into the next report.
class ErrorLoggingCallListener : public IServerCallEventsListener {
 public:
  void OnServerCallStart(CallBase&) override {}
  void OnServerCallFinished(CallBase& call, bool ok) override {
    if (!ok) platform::Log::Error("call " + call.command + " failed");
  }
};

// Runs the module against the fixture's server, from a log line to the request it causes.
class ErrorCaptureTest : public testing::ServerFixture {
 protected:
  ErrorCaptureTest() {
    RegisterErrorComponents();
    // A new store in memory for each test, so no user id is carried over from another test.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    // The flag is read when the installers run, not here, so a test body can still set it before
    // it calls Manager().
    extraInstallers = [this](platform::di::Container& c) {
      ErrorModuleInstaller().InstallBindings(c);
      if (failingCallsLogErrors) c.Bind<IServerCallEventsListener>().To<ErrorLoggingCallListener>().AsSingle();
    };
    Game();  // the server's answer to the reports
  }

  // Builds the game and the component on the first call; later calls return the same one.
  ErrorCaptureManager& Manager() {
    if (!_manager) {
      Build();
      auto& object = Make("Errors");
      // Inactive until Inject has run, so that the component is enabled with its ports set.
      // OnStart takes the recorded crash just once and would have nobody to give it to without
      // them.
      object.SetActive(false);
      _manager = &object.AddComponent<ErrorCaptureManager>();
      _manager->Inject(Container());
      object.SetActive(true);
      Step();
    }
    return *_manager;
  }
  // Holds every request received, so a call that is tried again appears once for each try.
  std::vector<testing::ServerRequest> Anonymous() const {
    std::vector<testing::ServerRequest> out;
    for (auto& r : server.Requests())
      if (r.command == CallSendAnonimousEvents::COMMAND) out.push_back(r);
    return out;
  }
  // The events travel as a JSON text inside the parameters, so they need a parse of their own.
  static platform::serial::Json Events(const testing::ServerRequest& r) {
    return platform::serial::Json::parse(r.parameters["analytics_events"].get<std::string>());
  }

  bool failingCallsLogErrors = false;

 private:
  ErrorCaptureManager* _manager = nullptr;
};

TEST_F(ErrorCaptureTest, AnonymousErrorsEachSendACallOfTheirOwnWithoutSessionOrCommonParameters) {
  // Written under the literal key, so the check of "user_id" below also fails if LOCAL_USER_ID_KEY
  // changes its value.
  platform::Preferences::Current().SetString("lpid", "u7");
  Manager();
  platform::Log::Warning("only a warning");
  platform::Log::Error("boom");
  // Waits for the engine to be idle as well as for the request, so that the call's outcome is
  // known when the log is checked.
  ASSERT_TRUE(StepUntil([&] { return Anonymous().size() == 1 && CallEngine().IsLazy(); }));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "SendEventsAnonymous"));  // accepted at once
  const auto request = Anonymous()[0];
  EXPECT_EQ(request.parameters["user_id"], "u7");
  EXPECT_FALSE(request.parameters.contains("session"));
  EXPECT_FALSE(request.parameters.contains("version"));
  auto events = Events(request);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event_name"], "error");
  // The reporter fills in only the name and the parameters, so the time keeps its default.
  EXPECT_EQ(events[0]["event_time"], 0);
  EXPECT_EQ(events[0]["event_params"], (platform::serial::Json{"boom", "", "Error"}));
  EXPECT_TRUE(Telemetry().Queued().empty());
}

TEST_F(ErrorCaptureTest, IdentifiedErrorsAreQueuedAndTheTasksMoveTheRoads) {
  // Supplies the game state for queued events. Its goal "G" is a mark to look for: finding it on
  // an error shows that the event was built from this provider.
  struct Context : IBiGameEventModelProvider {
    std::string GetCurrentGoal() override { return "G"; }
    std::vector<std::string> GetCurrentSubGoals() override { return {}; }
    bool GetNoAds() override { return false; }
    int32_t GetAdsViewed() override { return 0; }
    std::vector<std::string> GetPlayerTags() override { return {}; }
    int32_t GetVariant() override { return 0; }
    std::map<std::string, double> GetCurrentResources() override { return {}; }
    BiGameEventModel CreateEventModelBase() override {
      BiGameEventModel e;
      e.current_goal = "G";
      return e;
    }
    bool ShouldStoreUniqueEvent(const std::string&) override { return false; }
  };
  Manager();
  Telemetry().SetDataProvider(std::make_shared<Context>());
  auto& tasks = Make("Tasks");
  auto& identified = tasks.AddComponent<TaskSetUserAsIdentified>();
  identified.Inject(Container());
  identified.TryStart();
  EXPECT_TRUE(identified.IsCompleted());
  platform::Log::Error("first");
  platform::Log::Error("second");
  // No stepping is needed before this check: an identified error is in the queue as soon as the
  // log call returns.
  ASSERT_EQ(Telemetry().Queued().size(), 2u);
  EXPECT_EQ(Telemetry().Queued()[0].event_name, "error");
  EXPECT_EQ(Telemetry().Queued()[0].current_goal, "G");
  EXPECT_EQ(Telemetry().Queued()[1].event_params, (std::vector<std::string>{"second", "", "Error"}));

  auto& anonymous = tasks.AddComponent<TaskSetUserAsAnonymous>();
  anonymous.Inject(Container());
  anonymous.TryStart();
  platform::Log::Error("third");
  ASSERT_TRUE(StepUntil([&] { return Anonymous().size() == 1; }));
  // Still the two from before: the switch sends later errors by the other road and leaves queued
  // ones where they are.
  EXPECT_EQ(Telemetry().Queued().size(), 2u);
}

TEST_F(ErrorCaptureTest, AFailingReportIsNotReportedAgain) {
  // Has to come before Manager(), which runs the installers that read it.
  failingCallsLogErrors = true;
  server.AddFault(CallSendAnonimousEvents::COMMAND, testing::Fault::Refuse(13), 100);
  Manager();
  platform::Log::Error("boom");
  ASSERT_TRUE(StepUntil([&] { return !Anonymous().empty() && CallEngine().IsLazy(); }));
  // Gives a report about the failure time to reach the server, if one were made; without the wait
  // the loop below could pass too early.
  StepSeconds(2);
  // Proves that the failure was logged as an error. Otherwise the loop below would pass without
  // having tested anything.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "call GameDataEvents/SendEventsAnonymous failed"));
  // Every request is of the first report: its tries, nothing about its failure.
  for (const auto& r : Anonymous()) EXPECT_EQ(Events(r)[0]["event_params"][0], "boom");
}

TEST_F(ErrorCaptureTest, AnonymousReportsAreLimitedAndLinesOfOtherThreadsArriveOnTheMainThread) {
  Manager();
  // The thread has ended before the first step, so its line can reach the server only through work
  // done later on the main thread.
  std::thread([] { platform::Log::Error("from a worker"); }).join();
  ASSERT_TRUE(StepUntil([&] { return Anonymous().size() == 1; }));
  EXPECT_EQ(Events(Anonymous()[0])[0]["event_params"][0], "from a worker");
  // The texts differ because the handler would hold back equal ones before they reached the limit.
  for (int i = 0; i < 15; ++i) platform::Log::Error("error " + std::to_string(i));
  ASSERT_TRUE(StepUntil([&] { return CallEngine().IsLazy() && Anonymous().size() >= 10; }));
  // Leaves time for an eleventh request to show up before the count is checked.
  StepSeconds(1);
  EXPECT_EQ(Anonymous().size(), size_t(AnonymousErrorReporter::MAX_ANONYMOUS_PER_MINUTE));
  auto reporter = std::dynamic_pointer_cast<AnonymousErrorReporter>(Container().Resolve<IAnonymousErrorReporter>());
  // The worker's line and these fifteen make 16 reports; ten are sent, which leaves six.
  EXPECT_EQ(reporter->Dropped(), 6);
}

TEST_F(ErrorCaptureTest, NoIdentificationPortIsAnErrorAndNoticesNothing) {
  // Never injected, so both ports are null; the notice has to log and return without using them.
  auto& manager = Make("Bare").AddComponent<ErrorCaptureManager>();
  manager.NotifyUserIdentified();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "ErrorCaptureManager: UserIdentification port is not initialized."));
}

TEST_F(ErrorCaptureTest, AChildsSegmentationFaultIsReportedAtTheNextStart) {
  if (!platform::CrashRecorder::Records()) GTEST_SKIP() << "sanitizer builds keep their own handlers";
  platform::testing::TempFolder folder;
  const auto path = folder / "crash.txt";
  // The fault ends the process it happens in, so a child has to take it. Parent and child use the
  // same path, which is how the record gets across.
  pid_t child = ::fork();
  if (child == 0) {
    platform::CrashRecorder::Install(path);
    // The volatile access keeps the compiler from leaving out the write that causes the fault.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    ::_exit(0);
  }
  // Waiting for the child's end ensures that its record is complete before this process looks for
  // it.
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child must die of the signal itself: recording the crash may not turn it into an ordinary
  // exit.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  // Must come before Manager(), whose OnStart takes the record the child left at this path.
  ASSERT_TRUE(platform::CrashRecorder::Install(path));  // this process's start
  Manager();
  ASSERT_TRUE(StepUntil([&] { return Anonymous().size() == 1; }));
  EXPECT_EQ(Events(Anonymous()[0])[0]["event_params"], (platform::serial::Json{"Fatal signal SIGSEGV", "", "Exception"}));
}

}  // namespace
}  // namespace framework
