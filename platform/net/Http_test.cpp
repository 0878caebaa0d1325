// What the client does without a peer: the address policy, form encoding, refused
// connections, cancelling and polling. Replies from a peer are exercised against the
// loopback reference server by the server layer's tests.
#include "platform/net/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform::net {
namespace {

// A loopback port that nothing listens on.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

void PollUntilDone(HttpClient& client, const HttpOperation& operation) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!operation.IsDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(Http, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"https://game.example.com/index.php/echo", true},
           {"http://127.0.0.1:8080/index.php/", true},
           {"http://127.8.9.10/", true},
           {"http://localhost/morv-server/", true},
           {"http://LOCALHOST:9090/", true},
           {"http://[::1]:9090/", true},
           {"http://game.example.com/", false},
           {"http://128.0.0.1/", false},
           {"http://127.0.0.1.example.com/", false},
           {"ftp://127.0.0.1/", false},
           {"file:///etc/passwd", false},
           {"not an address", false},
       }) {
    EXPECT_EQ(IsAllowedUrl(c.url), c.allowed) << c.url;
  }
}

TEST(Http, ARefusedAddressFailsAtOnceWithoutTraffic) {
  HttpClient client;
  auto operation = client.Send({HttpMethod::Post, "http://game.example.com/index.php/echo", "data=1"});
  ASSERT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Response().networkFailure);
  EXPECT_NE(operation->Response().error.find("only to this machine"), std::string::npos);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(Http, ARefusedConnectionIsANetworkFailure) {
  HttpClient client;
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  EXPECT_FALSE(operation->IsDone());
  PollUntilDone(client, *operation);
  ASSERT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Response().networkFailure);
  EXPECT_EQ(operation->Response().status, 0);
  EXPECT_FALSE(operation->Response().error.empty());
}

TEST(Http, ACancelledRequestIsNeverDoneAndLeavesNothingInFlight) {
  HttpClient client;
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  ASSERT_EQ(client.InFlight(), 1u);
  operation->Cancel();
  EXPECT_TRUE(operation->IsCancelled());
  EXPECT_EQ(client.InFlight(), 0u);
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_FALSE(operation->IsDone());
  operation->Cancel();  // again: nothing
}

TEST(Http, FormsEncodeEveryReservedByte) {
  EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(UrlEncode("{\"a\":\"b c\"}+/="), "%7B%22a%22%3A%22b%20c%22%7D%2B%2F%3D");
  EXPECT_EQ(EncodeForm({{"data", "x&y"}, {"data2", "ab"}}), "data=x%26y&data2=ab");
}

class HttpEngineTest : public testing::EngineTest {};

TEST_F(HttpEngineTest, TheEnginePollsItsClientEachFrameAndAnIdleFrameAllocatesNothing) {
  HttpClient& client = HttpClient::Of(engine);
  EXPECT_EQ(&HttpClient::Of(engine), &client);
  Step(2);
  {
    testing::AllocationCounter counter;
    Step(10);
    EXPECT_EQ(counter.Count(), 0u);
  }
  auto operation = client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!operation->IsDone() && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(operation->IsDone());
}

}  // namespace
}  // namespace platform::net
