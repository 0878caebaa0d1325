// The reference server spoken to directly over HTTP, without the call engine.
#include "framework/server/testing/ReferenceServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/crypto/Crypto.h"
#include "platform/net/Http.h"

namespace framework::testing {
namespace {

// Each test gets its own started server and client. A failed start is recorded as a failure, yet
// the test body still runs.
class ReferenceServerTest : public ::testing::Test {
 protected:
  ReferenceServerTest() { EXPECT_TRUE(server.Start()); }

  // Signs the request by hashing the JSON with the salt appended, and sends both as the form
  // fields data and data2. The loop must call Poll for the client to make progress. After ten
  // seconds it gives up and reads the response as it stands.
  platform::net::HttpResponse Post(const std::string& command, const std::string& json, const std::string& salt) {
    auto operation =
        http.Send({platform::net::HttpMethod::Post, server.BaseUrl() + "index.php/" + command,
                   platform::net::EncodeForm({{"data", json}, {"data2", platform::crypto::Md5Hex(json + salt)}}),
                   "application/x-www-form-urlencoded", 5});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!operation->IsDone() && std::chrono::steady_clock::now() < end) {
      http.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return operation->Response();
  }

  ReferenceServer server;
  platform::net::HttpClient http;
};

TEST_F(ReferenceServerTest, SignedRequestsAreAnsweredAndRecordedAndUnsignedOnesRefused) {
  const std::string salt = server.Settings().salt;
  EXPECT_EQ(Post("echo", R"({"voice":"hello"})", salt).body, R"({"result":1,"errorCode":99,"message":"hello"})");
  // The wrong salt changes data2 only, so the same JSON that succeeded above is now refused with
  // 10.
  EXPECT_EQ(Post("echo", R"({"voice":"hello"})", "guessed").body, R"({"result":2,"errorCode":10})");
  // Correctly signed, so it gets past the signature check and fails on parsing, with 11 instead of
  // 10.
  EXPECT_EQ(Post("echo", "not json", salt).body, R"({"result":2,"errorCode":11})");
  const auto requests = server.Requests();
  // Refused requests are recorded too, so all three count.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command, "echo");
  EXPECT_EQ(requests[0].parameters["voice"], "hello");
  EXPECT_TRUE(requests[2].parameters.is_null());
}

TEST_F(ReferenceServerTest, FaultsAreTakenInTheOrderTheyWereQueuedForTheirCommand) {
  const std::string salt = server.Settings().salt;
  // Two echo faults are queued ahead of one for any command. The posts below use up all three,
  // which leaves other to its own handler and its 13.
  server.AddFault("echo", Fault::Status(503, "busy"), 2);
  server.AddFault("", Fault::Brace());
  server.AddCommand("other", [](const ServerRequest&, ReferenceServer&) { return ServerReply::Refused(13); });
  const auto other = Post("other", "{}", salt);  // skips the echo faults, takes the one for any command
  EXPECT_EQ(other.body, "{");
  const auto first = Post("echo", "{}", salt);
  EXPECT_EQ(first.status, 503);
  EXPECT_EQ(first.body, "busy");
  EXPECT_EQ(Post("echo", "{}", salt).status, 503);
  EXPECT_EQ(Post("other", "{}", salt).body, R"({"result":2,"errorCode":13})");
  const auto dropped = [&] {
    server.AddFault("echo", Fault::Drop());
    return Post("echo", "{}", salt);
  }();
  EXPECT_TRUE(dropped.networkFailure);
  // The drop was used up by one request, so echo answers normally again.
  EXPECT_EQ(Post("echo", "{}", salt).status, 200);
}

}  // namespace
}  // namespace framework::testing
