// The text downloader against the reference server: tries, the status a failure carries,
// and the lines each failed try logs.
#include "framework/server/session/GenericDownloader.h"

#include <gtest/gtest.h>

#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using testing::Fault;
using testing::PageReply;
using testing::ReferenceServer;

class DownloaderTest : public testing::ServerFixture {};

// Runs the rows against one shared downloader, so requests, faults and log lines are cleared
// before each row.
TEST_F(DownloaderTest, EachDownloadEndsInOneCallbackAfterItsTries) {
  struct Row {
    const char* name;
    std::vector<Fault> faults;
    int32_t retries;
    const char* outcome;  // "text <body>" or "fail <status>"
    // Counts requests that reach the reference server, so the row with the refused address expects
    // 0 although two tries are made.
    size_t tries;
    bool refusedAddress = false;
  };
  const Row rows[] = {
      {"answered", {}, 3, "text plain words", 1},
      {"answered on the second try", {Fault::Status(503)}, 3, "text plain words", 2},
      {"a missing page every time", {Fault::Status(404), Fault::Status(404), Fault::Status(404)}, 3, "fail 404", 3},
      {"a 404 page is no text", {Fault::Status(404, "<html>Not Found</html>")}, 1, "fail 404", 1},
      {"no tries", {}, 0, "fail 0", 0},
      {"fewer than none", {}, -2, "fail 0", 0},
      {"no server answers", {}, 2, "fail 0", 0, true},
  };
  server.AddPage("files/words.txt", [](const testing::PageRequest&) { return PageReply{200, "plain words"}; });
  Build();
  auto downloader = Container().Resolve<IGenericDownloader>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.ClearRequests();
    server.ClearFaults();
    log.Clear();
    // Each fault answers one request: a single 503 spoils the first try and the second gets the
    // page.
    for (const Fault& fault : row.faults) server.AddFault("files/words.txt", fault);
    const std::string url =
        (row.refusedAddress ? ReferenceServer::RefusingBaseUrl() : server.BaseUrl()) + "files/words.txt";
    std::vector<std::string> outcomes;
    downloader->DownloadText(
        url, row.retries, 0, [&](const std::string& text) { outcomes.push_back("text " + text); },
        [&](int32_t status) { outcomes.push_back("fail " + std::to_string(status)); });
    // Rows with zero or fewer tries have their outcome before DownloadText returns, so this wait
    // ends at once.
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    // Ten more steps give a wrong second callback time to show up in outcomes.
    Step(10);
    EXPECT_EQ(outcomes, std::vector<std::string>{row.outcome});
    EXPECT_EQ(server.PageRequestCount("files/words.txt"), row.tries);
    // One error line per failed try that was made, with the tries left.
    size_t failedLines = 0;
    for (const auto& line : log.Lines()) failedLines += line.text.find(GenericDownloader::ERROR_LINE + url) == 0;
    const bool ok = std::string(row.outcome).rfind("text", 0) == 0;
    // The server cannot count refused tries, so they are taken from retries.
    const size_t made = row.refusedAddress ? static_cast<size_t>(row.retries) : row.tries;
    // The last try of a successful download logs nothing: two tries with a 503 first leave one
    // line, three 404s leave three.
    EXPECT_EQ(failedLines, ok ? made - 1 : made);
  }
}

}  // namespace
}  // namespace framework
